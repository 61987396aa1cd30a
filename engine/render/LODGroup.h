#pragma once

#include "engine/core/Component.h"

namespace eng {

// A level-of-detail group: the renderers of its object and of the objects under it draw their round
// primitives coarse once they span less than `coarseBelow` of the view's height (a far tree, a far
// rock). Scenery lists also find their large objects by it.
class LODGroup : public Component {
    ENGINE_COMPONENT(LODGroup)
public:
    static void reflect(Reflector& r);

    float coarseBelow = 0.12f;
};

}  // namespace eng
