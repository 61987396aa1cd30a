#include "game/animals/PanelPetInfo.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Interface::Game::Pet::PanelPetInfo, eng::Component, "PanelPetInfo")

namespace Veldrin::Interface::Game::Pet {

void PanelPetInfo::reflect(eng::Reflector&) {}

void PanelPetInfo::Show(const std::shared_ptr<NPCTemplate>&) {}

void PanelPetInfo::Hide() {}

void PanelPetInfo::LateUpdate() {}

void PanelPetInfo::Layout() {}

}  // namespace Veldrin::Interface::Game::Pet
