#include "game/animals/PanelInteractionTame.h"

ENGINE_REGISTER_COMPONENT(PanelInteractionTame, eng::Component)

void PanelInteractionTame::reflect(eng::Reflector&) {}

void PanelInteractionTame::PetRemove() {}

void PanelInteractionTame::BtnSaddleClick() {}

void PanelInteractionTame::BtnUnSaddleClick() {}

void PanelInteractionTame::BtnSwithPetTypeClick() {}

void PanelInteractionTame::AddPetHPButton() {}

void PanelInteractionTame::UpdateButtons() {}

void PanelInteractionTame::OnEnable() {}

void PanelInteractionTame::OnDisable() {}

void PanelInteractionTame::OnTameNewPet(EventTameNewPet&) {}

void PanelInteractionTame::OnTamePetRemove(EventTamePetRemove&) {}

