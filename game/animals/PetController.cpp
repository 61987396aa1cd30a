#include "game/animals/PetController.h"

#include "engine/core/Time.h"
#include "game/core/SceneSingleton.h"
#include "game/player/MyPlayer.h"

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

void PetController::FixedUpdate() {
    if (state == AnimalState::DIE) {
        return;
    }
    if (actionTime < 0) {
        isBusy = false;
    } else {
        actionTime -= eng::Time::deltaTime();
    }
    if (MyPlayer::instance().pet.isRiding) {
        RiddenStep();
    }
}

void PetController::Warp() {
    IsGround = true;
    inBattle = false;
}

void PetController::FollowPlayer() {}

void PetController::Aggressive() {}

void PetController::OnAttackUniqueObject(EventAttackUniqueObject&) {}

void PetController::OnPlayerAttacked(EventPlayerAttacked&) {}

void PetController::OnAnimalDespawn(EventAnimalDespawn&) {}
