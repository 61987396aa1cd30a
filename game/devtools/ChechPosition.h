#pragma once

#include "engine/core/Component.h"

// Level design: weeds out children that stand on an earlier child's spot.
class ChechPosition : public eng::Component {
    ENGINE_COMPONENT(ChechPosition)
public:
    static void reflect(eng::Reflector& r);

    void Check();
};
