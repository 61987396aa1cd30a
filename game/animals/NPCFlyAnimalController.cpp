#include "game/animals/NPCFlyAnimalController.h"

ENGINE_REGISTER_COMPONENT(NPCFlyAnimalController, NPCAnimalController)

void NPCFlyAnimalController::reflect(eng::Reflector&) {}

void NPCFlyAnimalController::SetTemplate(std::shared_ptr<NPCTemplate> s) { NPCAnimalController::SetTemplate(std::move(s)); }
void NPCFlyAnimalController::SelectRandomAction() {}
void NPCFlyAnimalController::SetFly() {}
