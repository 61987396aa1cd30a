/*
 * Registers the component under its short name, without the namespaces, and exposes its Type field
 * to the reflector.
 */
#include "game/world/UniqueIdGroupResources.h"

ENGINE_REGISTER_COMPONENT_NAMED(VeldrinClient::EditorHelper::UniqueIdGroupResources, eng::Component,
                                "UniqueIdGroupResources")

namespace VeldrinClient::EditorHelper {

void UniqueIdGroupResources::reflect(eng::Reflector& r) {
    r.field("Type", &UniqueIdGroupResources::Type);
}

}  // namespace VeldrinClient::EditorHelper
