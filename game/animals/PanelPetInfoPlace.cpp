#include "game/animals/PanelPetInfoPlace.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Interface::Game::Pet::PanelPetInfoPlace, eng::Component, "PanelPetInfoPlace")

namespace Veldrin::Interface::Game::Pet {

void PanelPetInfoPlace::reflect(eng::Reflector&) {}

void PanelPetInfoPlace::Show(const std::shared_ptr<NPCTemplate>&) {}

void PanelPetInfoPlace::Hide() {}

}  // namespace Veldrin::Interface::Game::Pet
