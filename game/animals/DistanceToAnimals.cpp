#include "game/animals/DistanceToAnimals.h"

ENGINE_REGISTER_COMPONENT(DistanceToAnimals, eng::Component)

void DistanceToAnimals::reflect(eng::Reflector& r) {
    r.field("MaxDistanse", &DistanceToAnimals::MaxDistanse);
}

void DistanceToAnimals::Start() {}
void DistanceToAnimals::UpdateIndicator() {}
