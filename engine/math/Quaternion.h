#pragma once

#include <ostream>

#include "engine/math/Vector3.h"

namespace eng {

// A rotation. Positive angles turn left-handed: a yaw of +90 takes forward (+Z) to right (+X),
// a pitch of +90 takes forward to down, a roll of +90 takes right to up.
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quaternion() = default;
    constexpr Quaternion(float xValue, float yValue, float zValue, float wValue)
        : x(xValue), y(yValue), z(zValue), w(wValue) {}

    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }

    // Degrees, applied roll (Z) first, then pitch (X), then yaw (Y).
    static Quaternion euler(float xDegrees, float yDegrees, float zDegrees);
    static Quaternion euler(Vector3 degrees) { return euler(degrees.x, degrees.y, degrees.z); }
    // The angles that euler() turns back into this rotation, each in [0, 360).
    Vector3 eulerAngles() const;

    // A zero axis gives the identity.
    static Quaternion angleAxis(float degrees, Vector3 axis);
    // Turns forward (+Z) onto `forward` with its up as close to `up` as it can be. A zero forward gives
    // the identity; an up parallel to forward gives the plain turn from +Z to forward.
    static Quaternion lookRotation(Vector3 forward, Vector3 up = Vector3::up());
    // The shortest turn taking direction `from` to direction `to`; identity if either is zero.
    static Quaternion fromToRotation(Vector3 from, Vector3 to);
    // Turns from `from` towards `to` by at most maxDegrees, never past it.
    static Quaternion rotateTowards(Quaternion from, Quaternion to, float maxDegrees);

    // Both interpolate the shorter way round with t clamped to [0, 1].
    static Quaternion slerp(Quaternion a, Quaternion b, float t);
    static Quaternion lerp(Quaternion a, Quaternion b, float t);

    // Degrees between two rotations, 0..180.
    static float angle(Quaternion a, Quaternion b);
    static Quaternion inverse(Quaternion q);
    static constexpr float dot(Quaternion a, Quaternion b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // The zero quaternion normalises to the identity.
    Quaternion normalized() const;

    // Same rotation within eps per component; q and -q count as the same rotation.
    static bool approximately(Quaternion a, Quaternion b, float eps = 1e-5f);
};

// Composition: (a * b) * v == a * (b * v), so b turns first.
constexpr Quaternion operator*(Quaternion a, Quaternion b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Rotates v by the unit quaternion q.
constexpr Vector3 operator*(Quaternion q, Vector3 v) {
    Vector3 u{q.x, q.y, q.z};
    Vector3 t = 2.0f * Vector3::cross(u, v);
    return v + q.w * t + Vector3::cross(u, t);
}

std::ostream& operator<<(std::ostream& out, Quaternion q);

}  // namespace eng
