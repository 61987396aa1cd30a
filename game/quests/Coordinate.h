#pragma once

#include "platform/xml/XmlSerializer.h"

namespace Veldrin::Incendent {

// A position on the ground plane, in world x and world z.
struct Coordinate {
    float X = 0;
    float Z = 0;

    static constexpr const char* xmlType = "Coordinate";
    static void xml(plat::XmlMap<Coordinate>& m) {
        m.element("X", &Coordinate::X).element("Z", &Coordinate::Z);
    }
};

}  // namespace Veldrin::Incendent
