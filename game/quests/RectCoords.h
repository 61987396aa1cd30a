#pragma once

#include "platform/xml/XmlSerializer.h"

namespace Veldrin::Incendent {

// A zone on the ground plane: corner A (AX, AY) and corner B (BX, BY) in world x and z.
struct RectCoords {
    float AX = 0;
    float AY = 0;
    float BX = 0;
    float BY = 0;

    // Strictly inside: a point on an edge is outside, and a zone whose B does not lie beyond its A
    // holds nothing.
    bool Contains(float x, float z) const { return AX < x && x < BX && AY < z && z < BY; }

    static constexpr const char* xmlType = "rect";
    static void xml(plat::XmlMap<RectCoords>& m) {
        m.attribute("ax", &RectCoords::AX)
            .attribute("ay", &RectCoords::AY)
            .attribute("bx", &RectCoords::BX)
            .attribute("by", &RectCoords::BY);
    }
};

}  // namespace Veldrin::Incendent
