#pragma once

#include "engine/core/Component.h"

namespace VeldrinClient::EditorHelper {

// Groups resource objects in a scene: every resource object under it is of resource id Type.
class UniqueIdGroupResources : public eng::Component {
    ENGINE_COMPONENT(UniqueIdGroupResources)
public:
    static void reflect(eng::Reflector& r);

    int Type = 0;
};

}  // namespace VeldrinClient::EditorHelper
