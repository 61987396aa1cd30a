#include "game/animals/NPCAnimalController.h"

#include "game/animals/AnimalObject.h"

ENGINE_REGISTER_COMPONENT(NPCAnimalController, AnimalController)

void NPCAnimalController::reflect(eng::Reflector&) {}

void NPCAnimalController::SetTemplate(std::shared_ptr<NPCTemplate> s) { AnimalController::SetTemplate(std::move(s)); }
void NPCAnimalController::OnEnable() { AnimalController::OnEnable(); }
void NPCAnimalController::OnDisable() { AnimalController::OnDisable(); }
void NPCAnimalController::FixedUpdate() {}
void NPCAnimalController::WalkFromTarget(eng::Vector3, int) {}
bool NPCAnimalController::SetAttack() { return AnimalController::SetAttack(); }
void NPCAnimalController::OnAttack() { AnimalController::OnAttack(); }
void NPCAnimalController::SetDie() { AnimalController::SetDie(); }
void NPCAnimalController::UpdateSpawnPoint() {}
void NPCAnimalController::SetActiveByDistance(eng::Vector3, float) {}
void NPCAnimalController::SelectRandomAction() {}
void NPCAnimalController::RandomAction() {}
void NPCAnimalController::OnHit(EventAttackUniqueObject&) {}
void NPCAnimalController::OnPlayerDie(EventPlayerDie&) {}
void NPCAnimalController::OnPlayerTeleport(EventPlayerTeleport&) {}
