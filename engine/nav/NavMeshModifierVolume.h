#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace eng {

// A box (in its object's space) whose inside takes an area in the navigation mesh of the surface above.
class NavMeshModifierVolume : public Component {
    ENGINE_COMPONENT(NavMeshModifierVolume)

public:
    static void reflect(Reflector& r);

    Vector3 size{4, 3, 4};
    Vector3 center{0, 1, 0};
    std::string area = "Walkable";
};

}  // namespace eng
