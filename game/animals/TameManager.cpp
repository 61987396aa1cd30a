#include "game/animals/TameManager.h"

ENGINE_REGISTER_COMPONENT(TameManager, eng::Component)

void TameManager::reflect(eng::Reflector&) {}

void TameManager::AttackButtonClick() {}

void TameManager::PetRemove() {}

void TameManager::Awake() {}

void TameManager::OnDestroy() {}

void TameManager::OnTameNewPet(EventTameNewPet&) {}

