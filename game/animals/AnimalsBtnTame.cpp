#include "game/animals/AnimalsBtnTame.h"

ENGINE_REGISTER_COMPONENT(AnimalsBtnTame, eng::Component)

void AnimalsBtnTame::reflect(eng::Reflector&) {}

void AnimalsBtnTame::Show() {}

void AnimalsBtnTame::Hide() {}

void AnimalsBtnTame::OnEnable() {}

void AnimalsBtnTame::OnDisable() {}

