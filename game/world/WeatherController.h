#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/world/CloudCover.h"
#include "game/world/RainController.h"
#include "game/world/WeatherKind.h"

// The region's weather roller. The rolls and fades arrive with the weather; the state the saves
// keep is here.
class WeatherController : public eng::Component {
    ENGINE_COMPONENT(WeatherController)
public:
    // The first one in the loaded scenes; null when the region has none.
    static WeatherController* Find();

    WeatherKind Weather = WeatherKind::Custom;
    CloudCover Clouds = CloudCover::Custom;
    float timer = 30;
    bool isRainNow = false;
    bool changeWeather = false;
    int countWeather = 0;
    float FadeTime = 0;
    eng::Ref<RainController> rainController;

    static void reflect(eng::Reflector& r);
};
