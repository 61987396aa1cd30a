/*
 * Registers the modifier component and exposes its settings as reflected fields, with no behaviour
 * of its own.
 */
#include "engine/nav/NavMeshModifier.h"

namespace eng {

ENGINE_REGISTER_COMPONENT(NavMeshModifier, Component)

void NavMeshModifier::reflect(Reflector& r) {
    r.field("overrideArea", &NavMeshModifier::overrideArea)
        .field("area", &NavMeshModifier::area)
        .field("ignoreFromBuild", &NavMeshModifier::ignoreFromBuild);
}

}  // namespace eng
