#include "game/animals/PanelPetResTimerPanel.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Interface::Game::Pet::PanelPetResTimerPanel, eng::Component, "PanelPetResTimerPanel")

namespace Veldrin::Interface::Game::Pet {

void PanelPetResTimerPanel::reflect(eng::Reflector&) {}

void PanelPetResTimerPanel::Init(PetTimerChecker&) {}

void PanelPetResTimerPanel::inject(eng::DiContainer&) {}

void PanelPetResTimerPanel::Show(const std::shared_ptr<NPCTemplate>&) {}

void PanelPetResTimerPanel::Hide() {}

void PanelPetResTimerPanel::DeleteTimer() {}

void PanelPetResTimerPanel::Start() {}

void PanelPetResTimerPanel::OnDestroy() {}

void PanelPetResTimerPanel::OnApplicationQuit() {}

void PanelPetResTimerPanel::UpdateText() {}

}  // namespace Veldrin::Interface::Game::Pet
