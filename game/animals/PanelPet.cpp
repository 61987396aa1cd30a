#include "game/animals/PanelPet.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Interface::Game::Pet::PanelPet, eng::Component, "PanelPet")

namespace Veldrin::Interface::Game::Pet {

void PanelPet::reflect(eng::Reflector&) {}

void PanelPet::UpdateAll() {}

void PanelPet::UpdateChild() {}

void PanelPet::SelectSlot(int) {}

void PanelPet::SelectSlotByName(const std::string&) {}

void PanelPet::OnEnable() {}

void PanelPet::OnDisable() {}

}  // namespace Veldrin::Interface::Game::Pet
