#include "game/world/WallBeam.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Building::WallBeam, eng::Component, "WallBeam")

namespace Veldrin::Building {

void WallBeam::reflect(eng::Reflector& r) {
    r.field("goAngle", &WallBeam::goAngle).field("goBeam", &WallBeam::goBeam).field("dist", &WallBeam::dist);
}

void WallBeam::Awake() {}
void WallBeam::UpdateBeam() {}
void WallBeam::DisableBeam() {}

}  // namespace Veldrin::Building
