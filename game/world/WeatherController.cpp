/*
 * Rolls the weather at intervals and eases the sky toward it. Start records the sky's own look as
 * the defaults and Init turns them into the first targets. From then on Update counts the timer
 * down, roll picks clouds, weather and rain, UpdateClouds and UpdateWeather turn those picks into
 * targets and rain settings, and fade moves the sky a little closer each frame. Code that sets
 * Clouds, Weather or isRainNow directly must then call the matching update method, because fade
 * reads only the targets.
 */
#include "game/world/WeatherController.h"

#include <algorithm>

#include "engine/core/FindObjects.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/render/SkyDome.h"
#include "game/core/AverageFPS.h"
#include "game/core/SceneTemplate.h"
#include "game/player/MyPlayer.h"
#include "game/player/PlayerStatistic.h"
#include "game/world/SceneIsland.h"

ENGINE_REGISTER_COMPONENT(WeatherController, eng::Component)

WeatherController* WeatherController::Find() {
    return eng::FindObjectOfType<WeatherController>();
}

void WeatherController::reflect(eng::Reflector& r) {
    r.field("Weather", &WeatherController::Weather)
        .field("Clouds", &WeatherController::Clouds)
        .field("timer", &WeatherController::timer)
        .field("isRainNow", &WeatherController::isRainNow)
        .field("useRain", &WeatherController::useRain)
        .field("changeWeather", &WeatherController::changeWeather)
        .field("countWeather", &WeatherController::countWeather)
        .field("FadeTime", &WeatherController::FadeTime)
        .field("lastRainIntensity", &WeatherController::lastRainIntensity)
        .field("rainController", &WeatherController::rainController)
        .field("AFPS", &WeatherController::AFPS)
        .method("Init", &WeatherController::Init)
        .method("UpdateClouds", &WeatherController::UpdateClouds)
        .method("UpdateWeather", &WeatherController::UpdateWeather);
}

// Scales the draw to the total weight and walks the rows, subtracting each weight passed. With
// weights 80, 10 and 10, a draw of 0.85 gives 85: Clear is passed, 5 is left, and Dust is picked.
// A draw of exactly 1 passes every row, hence the fallback to the last.
const WeatherController::WeatherType& WeatherController::WeightedPick(float unit) {
    int sum = 0;
    for (const WeatherType& row : weathers) {
        sum += row.chance;
    }
    float v = unit * static_cast<float>(sum);
    for (const WeatherType& row : weathers) {
        if (static_cast<float>(row.chance) > v) {
            return row;
        }
        v -= static_cast<float>(row.chance);
    }
    return weathers.back();
}

void WeatherController::Start() {
    sky = gameObject()->GetComponent<eng::SkyDome>();
    if (!AFPS) {
        AFPS = AverageFPS::find();
    }
    // The defaults must be read before Init, which copies them into the fade targets.
    if (eng::SkyDome* dome = sky.get()) {
        cloudBrightnessDefault = dome->cloudBrightness;
        cloudDensityDefault = dome->cloudDensity;
        atmosphereFogDefault = dome->atmosphereFogginess;
        cloudSharpnessDefault = dome->cloudSharpness;
    } else {
        eng::Log::warning("WeatherController \"" + gameObject()->path() +
                          "\": no sky on its object; the weather rolls but nothing fades");
    }
    Init();
}

void WeatherController::Init() {
    isRainNow = false;
    useRain = true;
    // Moving both off Custom is what lets Update roll and fade.
    Clouds = CloudCover::None;
    Weather = WeatherKind::Clear;
    timer = kRollSeconds;
    cloudBrightness = cloudBrightnessDefault;
    cloudDensity = cloudDensityDefault;
    atmosphereFog = atmosphereFogDefault;
    cloudSharpness = cloudSharpnessDefault;
    if (RainController* rain = rainController.get()) {
        rain->Intensity = 0;
        rain->intensity = 0;
    }
}

bool WeatherController::regionHasWeather() {
    const SceneIsland* island = SceneIsland::instance;
    const bool defined = island && island->CurrentScene;
    if (defined && rainController) {
        return island->CurrentScene->useWeather;
    }
    // Asked every frame outside menus, so the reason is logged only once.
    if (!toldNoWeather_) {
        toldNoWeather_ = true;
        eng::Log::info(std::string("WeatherController: ") +
                       (defined ? "no rain controller" : "no scene definition for this region") +
                       "; the region runs without weather");
    }
    return false;
}

void WeatherController::Update() {
    // With both set to Custom the sky is left as it is: no rolls and no fading. One Custom alone
    // stops neither.
    if (Clouds == CloudCover::Custom && Weather == WeatherKind::Custom) {
        return;
    }
    const float dt = eng::Time::deltaTime();
    if (!MyPlayer::instance().inMenu() && regionHasWeather()) {
        timer -= dt;
        if (timer <= 0) {
            roll();
        }
    }
    // Fading goes on in menus; only the roll timer waits.
    fade(dt);
}

void WeatherController::roll() {
    timer = kRollSeconds;
    // An even chance, forced once countWeather reaches 39: after 39 rolls without change the
    // fortieth must change.
    const bool change = eng::Random::range(0, 2) == 0 || countWeather > kMaxRollsWithoutChange;
    changeWeather = change;
    if (!change) {
        ++countWeather;
        return;
    }
    Clouds = static_cast<CloudCover>(eng::Random::range(1, 5));
    const PlayerStatistic* statistic = MyPlayer::instance().statistic.get();
    // The first two game days stay clear.
    const WeatherType& row =
        (!statistic || statistic->daysCount < 2) ? weathers.front() : WeightedPick(eng::Random::value());
    Weather = row.Weather;
    // With a rainChance of 1 the draw is always 0, so Dust and Fog bring rain whenever useRain
    // allows it; Clear does so one time in ten. Set before UpdateWeather, which rolls the
    // intensity from it.
    isRainNow = eng::Random::range(0, row.rainChance) == 0 && useRain;
    UpdateClouds();
    UpdateWeather();
    countWeather = 0;
}

void WeatherController::fade(float dt) {
    eng::SkyDome* dome = sky.get();
    if (!dome || !(FadeTime > 0)) {
        return;
    }
    // Covers a share of the remaining gap, so the change slows as it nears the target: a 0.02 s
    // frame with FadeTime 10 closes 0.2 % of it, and about 63 % is closed after 10 s. The cap
    // keeps a frame longer than FadeTime from overshooting.
    const float t = std::min(dt / FadeTime, 1.0f);
    dome->cloudBrightness += (cloudBrightness - dome->cloudBrightness) * t;
    dome->cloudDensity += (cloudDensity - dome->cloudDensity) * t;
    dome->cloudSharpness += (cloudSharpness - dome->cloudSharpness) * t;
    dome->atmosphereFogginess += (atmosphereFog - dome->atmosphereFogginess) * t;
}

void WeatherController::UpdateClouds() {
    switch (Clouds) {
        case CloudCover::Custom:
            // Targets equal to the current sky make fade leave these two values alone.
            if (const eng::SkyDome* dome = sky.get()) {
                cloudDensity = dome->cloudDensity;
                cloudSharpness = dome->cloudSharpness;
            }
            break;
        case CloudCover::None:
            cloudDensity = 0;
            cloudSharpness = 1;
            break;
        case CloudCover::Few:
            cloudDensity = cloudDensityDefault;
            cloudSharpness = 5;
            break;
        case CloudCover::Scattered:
            cloudDensity = cloudDensityDefault;
            cloudSharpness = 3;
            break;
        case CloudCover::Broken:
        case CloudCover::Overcast:
            cloudDensity = cloudDensityDefault;
            cloudSharpness = 1;
            break;
    }
}

namespace {

struct WeatherLook {
    float fog;         // below 0: the default
    float brightness;  // below 0: the default
    float fogRange;
    float rainMin, rainMax;
};

// Clear and Custom share the last row, but both callers return on Custom before asking.
WeatherLook lookOf(WeatherKind kind) {
    switch (kind) {
        case WeatherKind::Storm:
            return {1, 0.3f, 0.2f, 1000, 1500};
        case WeatherKind::Dust:
            return {0.5f, -1, 0.7f, 200, 600};
        case WeatherKind::Fog:
            return {1, -1, 0.5f, 400, 1000};
        case WeatherKind::Clear:
        case WeatherKind::Custom:
            break;
    }
    return {-1, -1, 1, 0, 200};
}

}  // namespace

void WeatherController::UpdateWeatherTargets() {
    if (Weather == WeatherKind::Custom) {
        if (const eng::SkyDome* dome = sky.get()) {
            atmosphereFog = dome->atmosphereFogginess;
            cloudBrightness = dome->cloudBrightness;
        }
        return;
    }
    const WeatherLook look = lookOf(Weather);
    atmosphereFog = look.fog < 0 ? atmosphereFogDefault : look.fog;
    cloudBrightness = look.brightness < 0 ? cloudBrightnessDefault : look.brightness;
}

// Every call with rain on rolls a new intensity, so calling it again changes the rain even in the
// same weather. Custom returns before the rain settings are touched.
void WeatherController::UpdateWeather() {
    UpdateWeatherTargets();
    if (Weather == WeatherKind::Custom) {
        return;
    }
    const WeatherLook look = lookOf(Weather);
    const float intensity = isRainNow ? eng::Random::range(look.rainMin, look.rainMax) : 0.0f;
    lastRainIntensity = intensity;
    if (RainController* rain = rainController.get()) {
        rain->FogRange = look.fogRange;
        rain->Intensity = intensity;
    }
}
