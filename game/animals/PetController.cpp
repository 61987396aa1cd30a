#include "game/animals/PetController.h"

#include "engine/core/Transform.h"
#include "game/core/SceneSingleton.h"

ENGINE_REGISTER_COMPONENT(PetController, eng::Component)

void PetController::reflect(eng::Reflector& r) {
    r.field("IsGround", &PetController::IsGround);
}

PetController* PetController::instance() {
    return SceneSingleton<PetController>::find();
}
