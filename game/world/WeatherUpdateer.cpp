/*
 * Forces the settings held here onto the weather controller found on the same object. Start also
 * registers this component with the island unless another is already there. Update pushes only
 * what differs, so the rain intensity isn't rolled anew each frame, yet a differing roll by the
 * controller is undone at the next Update.
 */
#include "game/world/WeatherUpdateer.h"

#include "engine/core/GameObject.h"
#include "game/world/SceneIsland.h"
#include "game/world/WeatherController.h"

ENGINE_REGISTER_COMPONENT(WeatherUpdateer, eng::Component)

void WeatherUpdateer::reflect(eng::Reflector& r) {
    r.field("weather", &WeatherUpdateer::weather)
        .field("use", &WeatherUpdateer::use)
        .field("isRainNow", &WeatherUpdateer::isRainNow)
        .field("Clouds", &WeatherUpdateer::Clouds)
        .field("Weather", &WeatherUpdateer::Weather);
}

void WeatherUpdateer::Start() {
    weather = gameObject()->GetComponent<WeatherController>();
    if (SceneIsland* island = SceneIsland::instance; island && !island->weatherUpdater) {
        island->weatherUpdater = this;
    }
}

void WeatherUpdateer::Update() {
    WeatherController* target = weather.get();
    if (!use || !target) {
        return;
    }
    if (isRainNow != target->isRainNow) {
        target->isRainNow = isRainNow;
        target->UpdateClouds();
        target->UpdateWeather();
    }
    if (Clouds != target->Clouds) {
        target->Clouds = Clouds;
        target->UpdateClouds();
    }
    // Comes last, so the final rain intensity is rolled in the new weather's range.
    if (Weather != target->Weather) {
        target->Weather = Weather;
        target->UpdateWeather();
    }
}
