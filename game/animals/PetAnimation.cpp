/*
 * Registers three empty handlers by name, so events sent to them change nothing.
 */
#include "game/animals/PetAnimation.h"

ENGINE_REGISTER_COMPONENT(PetAnimation, eng::Component)

void PetAnimation::reflect(eng::Reflector& r) {
    r.method("FadeEnd", &PetAnimation::FadeEnd)
        .method("OnAttack", &PetAnimation::OnAttack)
        .method("OnAttackStart", &PetAnimation::OnAttackStart);
}
