#include "game/animals/PetPanelUITouch.h"

ENGINE_REGISTER_COMPONENT(PetPanelUITouch, eng::Component)

void PetPanelUITouch::reflect(eng::Reflector&) {}

void PetPanelUITouch::OnPointerDown(eng::PointerEventData&) {}

void PetPanelUITouch::OnPointerUp(eng::PointerEventData&) {}

void PetPanelUITouch::Update() {}

