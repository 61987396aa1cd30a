#include "game/animals/PetAnimation.h"

ENGINE_REGISTER_COMPONENT(PetAnimation, eng::Component)

void PetAnimation::reflect(eng::Reflector&) {}

