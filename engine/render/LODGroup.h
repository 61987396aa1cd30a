#pragma once

#include "engine/core/Component.h"

namespace eng {

// Marks an object as a level-of-detail group: scenery lists find their large objects by it. Our
// renderer draws every object at its one level.
class LODGroup : public Component {
    ENGINE_COMPONENT(LODGroup)
public:
    static void reflect(Reflector&) {}
};

}  // namespace eng
