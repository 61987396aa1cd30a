/*
 * Gives three floats the arithmetic and geometry of a 3D vector: products, projection,
 * interpolation, stepping and bounds. The static helpers build on a few primitives, with magnitude
 * going through sqrMagnitude, angle through cross and dot, and projectOnPlane through project.
 * Normalising and projecting answer a vector too short to use with zero, not an error; dividing by
 * a scalar carries no such guard.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <ostream>

#include "engine/math/Mathf.h"

namespace eng {

// Y is up and +Z is forward; the space is left-handed, so right x up = forward.
struct Vector3 {
    float x = 0, y = 0, z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(float xValue, float yValue, float zValue = 0) : x(xValue), y(yValue), z(zValue) {}

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }

    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }

    // Vectors shorter than 1e-5 give no usable direction and normalise to zero.
    Vector3 normalized() const {
        float length = magnitude();
        if (length < 1e-5f) {
            return zero();
        }
        return {x / length, y / length, z / length};
    }

    static constexpr float dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static constexpr Vector3 cross(Vector3 a, Vector3 b) {
        // The order of the arguments sets the sign: right {1, 0, 0} with up {0, 1, 0} gives {0, 0,
        // 1}, forward, and swapping them gives back.
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float distance(Vector3 a, Vector3 b) {
        return Vector3{a.x - b.x, a.y - b.y, a.z - b.z}.magnitude();
    }

    // A t outside 0..1 runs past the ends: from {0, 0, 0} to {2, 0, 0}, t = 1.5 gives {3, 0, 0}.
    static constexpr Vector3 lerpUnclamped(Vector3 a, Vector3 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    static constexpr Vector3 lerp(Vector3 a, Vector3 b, float t) {
        return lerpUnclamped(a, b, Mathf::clamp01(t));
    }

    // Unsigned angle in degrees, 0..180; 0 when either vector is zero.
    static float angle(Vector3 a, Vector3 b) {
        // atan2 of |cross| and dot stays exact for nearly parallel vectors, where acos of the dot does not.
        float crossLength = cross(a, b).magnitude();
        // Both terms scale with the two lengths, so neither vector has to be normalised: right and
        // up give atan2(1, 0), 90 degrees, and opposite unit vectors give atan2(0, -1), 180.
        float d = dot(a, b);
        if (crossLength == 0.0f && d == 0.0f) {
            return 0.0f;
        }
        return std::atan2(crossLength, d) * Mathf::Rad2Deg;
    }

    static constexpr Vector3 project(Vector3 v, Vector3 onNormal) {
        // Dividing by the squared length makes up for onNormal not being a unit vector: v = {3, 4,
        // 0} on {2, 0, 0} gives s = 6 / 4 = 1.5 and the result {3, 0, 0}.
        float sqrLength = dot(onNormal, onNormal);
        if (sqrLength < 1e-15f) {
            return zero();
        }
        float s = dot(v, onNormal) / sqrLength;
        return {onNormal.x * s, onNormal.y * s, onNormal.z * s};
    }
    static constexpr Vector3 projectOnPlane(Vector3 v, Vector3 planeNormal) {
        // What is left after taking away the part along the normal; a normal near zero projects to
        // zero, so v comes back unchanged.
        Vector3 p = project(v, planeNormal);
        return {v.x - p.x, v.y - p.y, v.z - p.z};
    }

    // Steps from current towards target by at most maxDelta, never past it.
    static Vector3 moveTowards(Vector3 current, Vector3 target, float maxDelta) {
        Vector3 delta{target.x - current.x, target.y - current.y, target.z - current.z};
        float length = delta.magnitude();
        // Returning target itself lands exactly on it, with no rounding left over. The zero test
        // matters when maxDelta is negative, where it prevents a division by zero.
        if (length <= maxDelta || length == 0.0f) {
            return target;
        }
        // From 0 to 10 on one axis with maxDelta 4, s is 0.4 and the step ends at 4.
        float s = maxDelta / length;
        return {current.x + delta.x * s, current.y + delta.y * s, current.z + delta.z * s};
    }

    static constexpr Vector3 scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    // Works per component, so folding points through min and max gives the corners of their
    // bounding box.
    static constexpr Vector3 min(Vector3 a, Vector3 b) {
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
    }
    static constexpr Vector3 max(Vector3 a, Vector3 b) {
        return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
    }

    // Every component within eps.
    static bool approximately(Vector3 a, Vector3 b, float eps = 1e-5f) {
        return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps;
    }

    constexpr Vector3& operator+=(Vector3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vector3& operator-=(Vector3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr Vector3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    constexpr Vector3& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }
};

constexpr Vector3 operator+(Vector3 a, Vector3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
constexpr Vector3 operator-(Vector3 a, Vector3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
constexpr Vector3 operator-(Vector3 v) {
    return {-v.x, -v.y, -v.z};
}
constexpr Vector3 operator*(Vector3 v, float s) {
    return {v.x * s, v.y * s, v.z * s};
}
constexpr Vector3 operator*(float s, Vector3 v) {
    return {v.x * s, v.y * s, v.z * s};
}
constexpr Vector3 operator/(Vector3 v, float s) {
    return {v.x / s, v.y / s, v.z / s};
}
constexpr bool operator==(Vector3 a, Vector3 b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
constexpr bool operator!=(Vector3 a, Vector3 b) {
    return !(a == b);
}

inline std::ostream& operator<<(std::ostream& out, Vector3 v) {
    return out << '(' << v.x << ", " << v.y << ", " << v.z << ')';
}

}  // namespace eng
