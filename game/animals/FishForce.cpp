#include "game/animals/FishForce.h"

#include "engine/core/Transform.h"

ENGINE_REGISTER_COMPONENT(FishForce, eng::Component)

void FishForce::reflect(eng::Reflector& r) {
    r.field("Head", &FishForce::Head)
        .field("Tail", &FishForce::Tail)
        .field("HeadAngle", &FishForce::HeadAngle)
        .field("TailAngle", &FishForce::TailAngle);
}

void FishForce::Start() {}
eng::Routine FishForce::Swim() { co_return; }
