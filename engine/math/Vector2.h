/*
 * Gives a pair of floats the arithmetic, length and interpolation of a 2D vector. Values are small
 * and passed by copy; the compound operators change the left side in place, while the free
 * operators return a new value. Lengths go through sqrMagnitude, which needs no square root.
 */
#pragma once

#include <cmath>
#include <ostream>

#include "engine/math/Mathf.h"

namespace eng {

struct Vector2 {
    float x = 0, y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(float xValue, float yValue) : x(xValue), y(yValue) {}

    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }

    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    constexpr float sqrMagnitude() const { return x * x + y * y; }

    // Vectors too short to give a direction normalise to zero.
    Vector2 normalized() const {
        // {3, 4} has length 5 and becomes {0.6, 0.8}.
        float length = magnitude();
        if (length < 1e-5f) {
            return zero();
        }
        return {x / length, y / length};
    }

    static constexpr float dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float distance(Vector2 a, Vector2 b) { return Vector2{a.x - b.x, a.y - b.y}.magnitude(); }
    static constexpr Vector2 lerp(Vector2 a, Vector2 b, float t) {
        // Clamping t keeps the result between the ends: from {0, 0} to {10, 0}, t = 1.5 is taken
        // as 1 and gives {10, 0}.
        t = Mathf::clamp01(t);
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }

    constexpr Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vector2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    // s must not be zero: float division would give infinities or NaN instead of failing.
    constexpr Vector2& operator/=(float s) {
        x /= s;
        y /= s;
        return *this;
    }
};

constexpr Vector2 operator+(Vector2 a, Vector2 b) {
    return {a.x + b.x, a.y + b.y};
}
constexpr Vector2 operator-(Vector2 a, Vector2 b) {
    return {a.x - b.x, a.y - b.y};
}
constexpr Vector2 operator-(Vector2 v) {
    return {-v.x, -v.y};
}
constexpr Vector2 operator*(Vector2 v, float s) {
    return {v.x * s, v.y * s};
}
constexpr Vector2 operator*(float s, Vector2 v) {
    return {v.x * s, v.y * s};
}
constexpr Vector2 operator/(Vector2 v, float s) {
    return {v.x / s, v.y / s};
}
// Exact, so a NaN component makes a vector unequal even to itself.
constexpr bool operator==(Vector2 a, Vector2 b) {
    return a.x == b.x && a.y == b.y;
}
constexpr bool operator!=(Vector2 a, Vector2 b) {
    return !(a == b);
}

inline std::ostream& operator<<(std::ostream& out, Vector2 v) {
    return out << '(' << v.x << ", " << v.y << ')';
}

}  // namespace eng
