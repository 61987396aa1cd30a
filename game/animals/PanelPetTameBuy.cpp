#include "game/animals/PanelPetTameBuy.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Interface::Game::Pet::PanelPetTameBuy, eng::Component, "PanelPetTameBuy")

namespace Veldrin::Interface::Game::Pet {

void PanelPetTameBuy::reflect(eng::Reflector&) {}

int PanelPetTameBuy::Needed(const NPCTemplate&) { return 0; }

void PanelPetTameBuy::Set(const std::shared_ptr<NPCTemplate>&) {}

void PanelPetTameBuy::Hide() {}

}  // namespace Veldrin::Interface::Game::Pet
