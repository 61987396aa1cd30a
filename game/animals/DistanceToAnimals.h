#pragma once

#include "engine/core/Component.h"

// Keeps only the creatures near the player alive: every physics step the region's creatures farther
// than MaxDistanse are switched off and the near ones on.
class DistanceToAnimals : public eng::Component {
    ENGINE_COMPONENT(DistanceToAnimals)
public:
    static void reflect(eng::Reflector& r);

    float MaxDistanse = 50;

    void Start() override;
    void UpdateIndicator();
};
