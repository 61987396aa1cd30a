#pragma once

#include <string>

#include "engine/math/Vector3.h"
#include "platform/xml/XmlSerializer.h"

// A position as saved records hold it: elements "x", "y", "z". Converts to and from the engine's
// vector component by component.
struct SerializableVector3 {
    float x = 0;
    float y = 0;
    float z = 0;

    SerializableVector3() = default;
    SerializableVector3(float rX, float rY, float rZ) : x(rX), y(rY), z(rZ) {}
    SerializableVector3(const eng::Vector3& v) : x(v.x), y(v.y), z(v.z) {}  // NOLINT: implicit by design
    operator eng::Vector3() const { return {x, y, z}; }

    // "[x, y, z]", for logs.
    std::string ToString() const;

    friend bool operator==(const SerializableVector3&, const SerializableVector3&) = default;

    static constexpr const char* xmlType = "SerializableVector3";
    static void xml(plat::XmlMap<SerializableVector3>& m) {
        m.element("x", &SerializableVector3::x);
        m.element("y", &SerializableVector3::y);
        m.element("z", &SerializableVector3::z);
    }
};
