#include "game/animals/PanelPetTame.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Interface::Game::Pet::PanelPetTame, eng::Component, "PanelPetTame")

namespace Veldrin::Interface::Game::Pet {

void PanelPetTame::reflect(eng::Reflector&) {}

void PanelPetTame::Set(std::shared_ptr<NPCTemplate>) {}

void PanelPetTame::SetColor(NPCColorEnum) {}

void PanelPetTame::ShowInfo() {}

void PanelPetTame::BtnBuyClick() {}

void PanelPetTame::BtnSelectPet() {}

void PanelPetTame::BtnDeselectPet() {}

void PanelPetTame::BtnBuyColor() {}

void PanelPetTame::UpdateBtn() {}

void PanelPetTame::UpdateSelectPet() {}

eng::GameObject* PanelPetTame::GetModel(const std::string&) { return nullptr; }

void PanelPetTame::OnEnable() {}

void PanelPetTame::OnDisable() {}

}  // namespace Veldrin::Interface::Game::Pet
