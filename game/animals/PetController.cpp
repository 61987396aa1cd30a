#include "game/animals/PetController.h"

#include "game/core/SceneSingleton.h"

ENGINE_REGISTER_COMPONENT(PetController, AnimalController)

void PetController::reflect(eng::Reflector&) {}

PetController* PetController::instance() {
    return SceneSingleton<PetController>::find();
}

void PetController::SetTemplate(std::shared_ptr<NPCTemplate> species) {
    AnimalController::SetTemplate(std::move(species));
}

void PetController::OnEnable() {
    AnimalController::OnEnable();
}

void PetController::OnDisable() {
    AnimalController::OnDisable();
}

bool PetController::SetAttack() {
    return AnimalController::SetAttack();
}

void PetController::OnAttackStart() {
    AnimalController::OnAttackStart();
}

void PetController::OnAttack() {
    AnimalController::OnAttack();
}

void PetController::FixedUpdate() {}

void PetController::Warp() {
    IsGround = true;
    inBattle = false;
}

void PetController::FollowPlayer() {}

void PetController::Aggressive() {}

void PetController::OnAttackUniqueObject(EventAttackUniqueObject&) {}

void PetController::OnPlayerAttacked(EventPlayerAttacked&) {}

void PetController::OnAnimalDespawn(EventAnimalDespawn&) {}

