#include "game/world/WeatherController.h"

#include "engine/core/FindObjects.h"

ENGINE_REGISTER_COMPONENT(WeatherController, eng::Component)

WeatherController* WeatherController::Find() {
    return eng::FindObjectOfType<WeatherController>();
}

void WeatherController::reflect(eng::Reflector& r) {
    r.field("Weather", &WeatherController::Weather);
    r.field("Clouds", &WeatherController::Clouds);
    r.field("timer", &WeatherController::timer);
    r.field("isRainNow", &WeatherController::isRainNow);
    r.field("changeWeather", &WeatherController::changeWeather);
    r.field("countWeather", &WeatherController::countWeather);
    r.field("FadeTime", &WeatherController::FadeTime);
    r.field("rainController", &WeatherController::rainController);
}
