#include "game/animals/PanelInteractionRide.h"

ENGINE_REGISTER_COMPONENT(PanelInteractionRide, eng::Component)

void PanelInteractionRide::reflect(eng::Reflector&) {}

void PanelInteractionRide::OnPointerDown(eng::PointerEventData&) {}

void PanelInteractionRide::BtnActionClick() {}

void PanelInteractionRide::BtnActionDown() {}

void PanelInteractionRide::BtnActionUp() {}

void PanelInteractionRide::BtnMoveUpPointerDown() {}

void PanelInteractionRide::BtnMoveDownPointerDown() {}

void PanelInteractionRide::BtnMovePointerUp() {}

void PanelInteractionRide::ActionAttackStart(float) {}

void PanelInteractionRide::OnWaterEnter() {}

void PanelInteractionRide::OnGroundEnter() {}

void PanelInteractionRide::OnWaterSwimming() {}

void PanelInteractionRide::UnderWaterSwimming() {}

void PanelInteractionRide::UpdateBtnsStatus() {}

void PanelInteractionRide::CheckAll() {}

void PanelInteractionRide::ClearSelect() {}

void PanelInteractionRide::OnEnable() {}

void PanelInteractionRide::OnDisable() {}

void PanelInteractionRide::OnApplicationFocus(bool) {}

void PanelInteractionRide::AutoTargetRepeating() {}

void PanelInteractionRide::CheckDistance() {}

bool PanelInteractionRide::InRange(const eng::GameObject*) const { return false; }

void PanelInteractionRide::OnAnimalDespawn(EventAnimalDespawn&) {}

void PanelInteractionRide::OnTamePetRemove(EventTamePetRemove&) {}

