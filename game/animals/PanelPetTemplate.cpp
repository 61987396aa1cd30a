#include "game/animals/PanelPetTemplate.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Interface::Game::Pet::PanelPetTemplate, eng::Component, "PanelPetTemplate")

namespace Veldrin::Interface::Game::Pet {

void PanelPetTemplate::reflect(eng::Reflector&) {}

void PanelPetTemplate::Set(int, std::shared_ptr<NPCTemplate>) {}

void PanelPetTemplate::UpdateData() {}

void PanelPetTemplate::LoadIcon() {}

void PanelPetTemplate::ReleaseIcon() {}

void PanelPetTemplate::Click() {}

void PanelPetTemplate::Select(bool) {}

}  // namespace Veldrin::Interface::Game::Pet
