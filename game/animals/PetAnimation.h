#pragma once

#include "engine/core/Component.h"

// Receives the animation events of a pet model's clips that only a wild creature acts on.
class PetAnimation : public eng::Component {
    ENGINE_COMPONENT(PetAnimation)
public:
    static void reflect(eng::Reflector& r);

    void FadeEnd() {}
    void OnAttack() {}
    void OnAttackStart() {}
};
