#pragma once

#include <string>

#include "engine/math/Quaternion.h"
#include "platform/xml/XmlSerializer.h"

// A rotation as saved records hold it: elements "x", "y", "z", "w". Converts to and from the
// engine's rotation component by component, never normalised: four zeros stay four zeros.
struct SerializableQuaternion {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 0;

    SerializableQuaternion() = default;
    SerializableQuaternion(float rX, float rY, float rZ, float rW) : x(rX), y(rY), z(rZ), w(rW) {}
    SerializableQuaternion(const eng::Quaternion& q) : x(q.x), y(q.y), z(q.z), w(q.w) {}  // NOLINT: implicit
    operator eng::Quaternion() const { return {x, y, z, w}; }

    // "[x, y, z, w]", for logs.
    std::string ToString() const;

    friend bool operator==(const SerializableQuaternion&, const SerializableQuaternion&) = default;

    static constexpr const char* xmlType = "SerializableQuaternion";
    static void xml(plat::XmlMap<SerializableQuaternion>& m) {
        m.element("x", &SerializableQuaternion::x);
        m.element("y", &SerializableQuaternion::y);
        m.element("z", &SerializableQuaternion::z);
        m.element("w", &SerializableQuaternion::w);
    }
};
