#include "game/world/OpenDoorHelp.h"

#include "engine/physics/Collider.h"
#include "game/world/OpenDoorScript.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Building::OpenDoorHelp, eng::Component, "OpenDoorHelp")

namespace Veldrin::Building {

void OpenDoorHelp::reflect(eng::Reflector& r) {
    r.field("ODS", &OpenDoorHelp::ODS);
}

void OpenDoorHelp::OnTriggerEnter(eng::Collider*) {}
void OpenDoorHelp::OnTriggerExit(eng::Collider*) {}

}  // namespace Veldrin::Building
