#include "game/animals/PetTimerChecker.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Interface::Game::Pet::PetTimerChecker, eng::Component, "PetTimerChecker")

namespace Veldrin::Interface::Game::Pet {

void PetTimerChecker::reflect(eng::Reflector&) {}

PetRessurectionTimer* PetTimerChecker::AddTimer(const std::shared_ptr<NPCTemplate>&) { return nullptr; }

void PetTimerChecker::DeleteTimer(const std::string&) {}

plat::TimeSpan PetTimerChecker::LeftTime(const std::shared_ptr<NPCTemplate>&) { return {}; }

void PetTimerChecker::Save() {}

void PetTimerChecker::CheckTimers() {}

void PetTimerChecker::LoarTimers() {}

void PetTimerChecker::ClearSlot(int) {}

std::string PetTimerChecker::TimerFormat(plat::TimeSpan) { return {}; }

void PetTimerChecker::Awake() {}

void PetTimerChecker::OnEnable() {}

void PetTimerChecker::OnDisable() {}

void PetTimerChecker::OnDestroy() {}

void PetTimerChecker::OnApplicationPause(bool) {}

void PetTimerChecker::OnApplicationQuit() {}

void PetTimerChecker::OnTamePetDie(EventTamePetDie&) {}

void PetTimerChecker::OnSceneUnloaded(eng::Scene&) {}

}  // namespace Veldrin::Interface::Game::Pet
