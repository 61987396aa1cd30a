#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/world/CloudCover.h"
#include "game/world/WeatherKind.h"

class WeatherController;

// The bridge through which the developer panel forces a weather: while `use` is on, its settings are
// copied into the weather controller on its object every frame.
class WeatherUpdateer : public eng::Component {
    ENGINE_COMPONENT(WeatherUpdateer)
public:
    static void reflect(eng::Reflector& r);

    eng::Ref<WeatherController> weather;
    bool use = false;
    bool isRainNow = false;
    CloudCover Clouds = CloudCover::None;
    WeatherKind Weather = WeatherKind::Clear;

    void Start() override;
    void Update() override;
};
