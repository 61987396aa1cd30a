/*
 * Registers the volume component and exposes its box and area name as reflected fields, with no
 * behaviour of its own.
 */
#include "engine/nav/NavMeshModifierVolume.h"

#include "engine/core/MathFields.h"

namespace eng {

ENGINE_REGISTER_COMPONENT(NavMeshModifierVolume, Component)

void NavMeshModifierVolume::reflect(Reflector& r) {
    r.field("size", &NavMeshModifierVolume::size)
        .field("center", &NavMeshModifierVolume::center)
        .field("area", &NavMeshModifierVolume::area);
}

}  // namespace eng
