/*
 * Registers the component and lets content set `coarseBelow` by name.
 */
#include "engine/render/LODGroup.h"

namespace eng {

ENGINE_REGISTER_COMPONENT(LODGroup, Component)

void LODGroup::reflect(Reflector& r) {
    r.field("coarseBelow", &LODGroup::coarseBelow);
}

}  // namespace eng
