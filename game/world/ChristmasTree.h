#pragma once

#include "engine/core/Component.h"

// The festive tree: heals the player, and the pet, while the player stands by it.
class ChristmasTree : public eng::Component {
    ENGINE_COMPONENT(ChristmasTree)
public:
    static void reflect(eng::Reflector& r);

    float TIME = 2;
    float restore = 5;

    // One heal of the player and the pet.
    void Restore();
};
