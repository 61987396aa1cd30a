#pragma once

#include <string>

#include "engine/core/Component.h"

namespace eng {

// Changes how the colliders of its object go into the navigation meshes of surfaces above it: left
// out, or given another area (by name).
class NavMeshModifier : public Component {
    ENGINE_COMPONENT(NavMeshModifier)

public:
    static void reflect(Reflector& r);

    bool overrideArea = false;
    std::string area = "Walkable";
    bool ignoreFromBuild = false;
};

}  // namespace eng
