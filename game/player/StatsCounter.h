#pragma once

#include "engine/core/Component.h"

// Hunger and drowning: once a second of game time, while no window stops play, food runs down (or HP
// when starving), and under water oxygen runs down (or HP when out of breath).
class StatsCounter : public eng::Component {
    ENGINE_COMPONENT(StatsCounter)
public:
    static constexpr float WAIT_TIME = 1.0f;

    float FoodPerSec = -0.33f;
    float HungryPerSec = -1;
    float OxygenPerSec = -1;
    float OxygenHungryPerSec = -5;

    void Start() override;
    void Tick();

    static void reflect(eng::Reflector& r);
};
