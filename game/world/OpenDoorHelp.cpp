#include "game/world/OpenDoorHelp.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/world/OpenDoorScript.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Building::OpenDoorHelp, eng::Component, "OpenDoorHelp")

namespace Veldrin::Building {

namespace {
// Bodies walk through doors; sensing zones (a creature's, the player's reach) do not.
bool isWalker(const eng::Collider* other) {
    return other && !other->isTrigger;
}
}  // namespace

void OpenDoorHelp::reflect(eng::Reflector& r) {
    r.field("ODS", &OpenDoorHelp::ODS);
}

void OpenDoorHelp::OnTriggerEnter(eng::Collider* other) {
    if (ODS && isWalker(other)) {
        ODS->Enter(gameObject()->name());
    }
}

void OpenDoorHelp::OnTriggerExit(eng::Collider* other) {
    if (ODS && isWalker(other)) {
        ODS->Exit(gameObject()->name());
    }
}

}  // namespace Veldrin::Building
