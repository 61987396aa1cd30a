#pragma once

#include "engine/core/Component.h"

// Keeps only the creatures near the player alive: every physics step the region's creatures farther
// than MaxDistanse are switched off and the near ones on. It sits on the player character, whose
// position it takes.
class DistanceToAnimals : public eng::Component {
    ENGINE_COMPONENT(DistanceToAnimals)
public:
    static void reflect(eng::Reflector& r);

    float MaxDistanse = 50;

    void Start() override;
    // Creatures waiting to return (hidden at a load or under a building), and those with no species or
    // no wild brain, are left as they are: switching them on would bring back an unkillable creature.
    // So is a flyer in the air.
    void UpdateIndicator();
};
