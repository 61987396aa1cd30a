#pragma once

#include <ostream>

#include "engine/math/Vector3.h"

namespace eng {

// A half line from `origin` along `direction`, which the constructor normalises (a zero direction
// stays zero).
struct Ray {
    Vector3 origin;
    Vector3 direction;

    Ray() = default;
    Ray(Vector3 originValue, Vector3 directionValue)
        : origin(originValue), direction(directionValue.normalized()) {}

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

inline std::ostream& operator<<(std::ostream& out, const Ray& r) {
    return out << "(origin:" << r.origin << ", direction:" << r.direction << ')';
}

}  // namespace eng
