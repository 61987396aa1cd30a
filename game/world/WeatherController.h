#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/world/CloudCover.h"
#include "game/world/RainController.h"
#include "game/world/WeatherKind.h"

class AverageFPS;
namespace eng {
class SkyDome;
}

// The island's weather on the object that carries the sky: every 30 s of play outside menus it may
// roll new clouds, a new weather from a small weighted table and rain, then fades the sky's clouds
// and haze toward the new look. The rain emitter gets its intensity and fog factor from here.
class WeatherController : public eng::Component {
    ENGINE_COMPONENT(WeatherController)
public:
    static void reflect(eng::Reflector& r);

    // One row of the weather table: the kind, its weight, and rain with probability 1 in rainChance.
    struct WeatherType {
        WeatherKind Weather;
        int chance;
        int rainChance;
    };
    // Storm has no row: it only comes when forced.
    static constexpr std::array<WeatherType, 3> weathers{{
        {WeatherKind::Clear, 80, 10},
        {WeatherKind::Dust, 10, 1},
        {WeatherKind::Fog, 10, 1},
    }};
    // Seconds between rolls, and the rolls without change after which the next one always changes.
    static constexpr float kRollSeconds = 30;
    static constexpr int kMaxRollsWithoutChange = 38;

    // The first one in the loaded scenes; null when the region has none.
    static WeatherController* Find();

    // The row a unit draw in [0, 1] picks by weight; the last row when none does.
    static const WeatherType& WeightedPick(float unit);

    float FadeTime = 10;
    CloudCover Clouds = CloudCover::Custom;
    WeatherKind Weather = WeatherKind::Custom;
    // The sky's values when the controller started.
    float cloudBrightnessDefault = 1;
    float cloudDensityDefault = 0.5f;
    float atmosphereFogDefault = 0;
    float cloudSharpnessDefault = 1;
    // What the sky fades toward.
    float cloudBrightness = 1;
    float cloudDensity = 0.5f;
    float atmosphereFog = 0;
    float cloudSharpness = 1;
    eng::Ref<RainController> rainController;
    float timer = kRollSeconds;
    bool isRainNow = false;
    bool useRain = true;
    bool changeWeather = false;
    int countWeather = 0;
    float lastRainIntensity = 0;
    eng::Ref<AverageFPS> AFPS;
    eng::Ref<eng::SkyDome> sky;

    // No rain, rain allowed, no clouds, clear weather, 30 s to the next roll, the fade targets back to
    // the defaults and the rain emitter silent. Also run by a new game.
    void Init();
    // The cloud targets of `Clouds`.
    void UpdateClouds();
    // The haze and brightness targets of `Weather`, and the rain emitter's fog factor and a rain
    // intensity rolled in the weather's range (0 without rain).
    void UpdateWeather();
    // The haze and brightness targets of `Weather` alone, leaving the rain as it is (after a load).
    void UpdateWeatherTargets();

    void Start() override;
    void Update() override;

private:
    // Whether this region rolls weather at all; false (told once) without a scene definition or
    // without a rain emitter.
    bool regionHasWeather();
    void roll();
    void fade(float dt);
    bool toldNoWeather_ = false;
};
