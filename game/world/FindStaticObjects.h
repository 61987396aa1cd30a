#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
}  // namespace eng

// The region's large static scenery that the distance culling switches on and off.
class FindStaticObjects : public eng::Component {
    ENGINE_COMPONENT(FindStaticObjects)
public:
    static void reflect(eng::Reflector& r);

    static constexpr const char* kLayer = "StaticBig";

    std::vector<eng::Ref<eng::GameObject>> objects;
    eng::Ref<eng::GameObject> Parent;

    // Level design: every object under Parent (Parent included) with a level-of-detail group on the
    // layer "StaticBig", in hierarchy order.
    void Set();
};
