#include "game/world/FireObject.h"

#include "engine/core/GameObject.h"
#include "engine/render/Light.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Building::FireObject, eng::Component, "FireObject")

namespace Veldrin::Building {

void FireObject::reflect(eng::Reflector& r) {
    r.field("fires", &FireObject::fires)
        .field("point", &FireObject::point)
        .field("intensity", &FireObject::intensity)
        .field("isEnable", &FireObject::isEnable);
}

void FireObject::SetFireActive(bool flag) {
    isEnable = flag;
}

void FireObject::Start() {}
void FireObject::FixedUpdate() {}

}  // namespace Veldrin::Building
