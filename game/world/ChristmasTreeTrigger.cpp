#include "game/world/ChristmasTreeTrigger.h"

#include "engine/physics/Collider.h"
#include "game/world/ChristmasTree.h"

ENGINE_REGISTER_COMPONENT(ChristmasTreeTrigger, eng::Component)

void ChristmasTreeTrigger::reflect(eng::Reflector& r) {
    r.field("tree", &ChristmasTreeTrigger::tree);
}

void ChristmasTreeTrigger::OnTriggerEnter(eng::Collider*) {}
void ChristmasTreeTrigger::OnTriggerExit(eng::Collider*) {}
