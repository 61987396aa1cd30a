#include "game/animals/PanelPetTameColor.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Interface::Game::Pet::PanelPetTameColor, eng::Component, "PanelPetTameColor")

namespace Veldrin::Interface::Game::Pet {

void PanelPetTameColor::reflect(eng::Reflector&) {}

void PanelPetTameColor::Set(const std::shared_ptr<NPCTemplate>&, int, NPCColorEnum) {}

void PanelPetTameColor::UpdateColor(NPCColorEnum) {}

void PanelPetTameColor::Click() {}

void PanelPetTameColor::Hide() {}

}  // namespace Veldrin::Interface::Game::Pet
