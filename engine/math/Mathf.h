#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng::Mathf {

inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
// Machine epsilon: the gap between 1 and the next float.
inline constexpr float Epsilon = std::numeric_limits<float>::epsilon();

constexpr float clamp(float value, float min, float max) {
    return value < min ? min : (value > max ? max : value);
}
constexpr int clamp(int value, int min, int max) {
    return value < min ? min : (value > max ? max : value);
}
constexpr float clamp01(float value) {
    return clamp(value, 0.0f, 1.0f);
}

constexpr float lerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
constexpr float lerp(float a, float b, float t) {
    return lerpUnclamped(a, b, clamp01(t));
}

// Where value lies between a and b, clamped to [0, 1]; 0 when the ends are equal.
constexpr float inverseLerp(float a, float b, float value) {
    if (a == b) {
        return 0.0f;
    }
    return clamp01((value - a) / (b - a));
}

inline float moveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) {
        return target;
    }
    return current + (target > current ? maxDelta : -maxDelta);
}

// Equal up to a relative tolerance of 1e-6, with a small absolute floor near zero.
inline bool approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

// Wraps t into [0, length]; length must be positive.
inline float repeat(float t, float length) {
    return clamp(t - std::floor(t / length) * length, 0.0f, length);
}

// Shortest signed difference from current to target, in degrees within [-180, 180].
inline float deltaAngle(float current, float target) {
    float delta = repeat(target - current, 360.0f);
    if (delta > 180.0f) {
        delta -= 360.0f;
    }
    return delta;
}

// Interpolates angles in degrees the short way round (350 to 10 passes through 0).
inline float lerpAngle(float a, float b, float t) {
    return a + deltaAngle(a, b) * clamp01(t);
}

// Eased interpolation from `from` to `to`, with zero slope at both ends.
constexpr float smoothStep(float from, float to, float t) {
    t = clamp01(t);
    t = t * t * (3.0f - 2.0f * t);
    return from + (to - from) * t;
}

constexpr float sign(float f) {
    return f >= 0.0f ? 1.0f : -1.0f;
}

namespace detail {
// Converting an out-of-range float to int is undefined, so saturate first; NaN gives 0.
inline int saturateToInt(float f) {
    if (std::isnan(f)) {
        return 0;
    }
    if (f >= 2147483648.0f) {
        return std::numeric_limits<int>::max();
    }
    if (f < -2147483648.0f) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(f);
}
}  // namespace detail

// Halves round to the even neighbour (2.5 -> 2, 3.5 -> 4), as the default float rounding does.
inline int roundToInt(float f) {
    return detail::saturateToInt(std::nearbyint(f));
}
inline int floorToInt(float f) {
    return detail::saturateToInt(std::floor(f));
}
inline int ceilToInt(float f) {
    return detail::saturateToInt(std::ceil(f));
}

}  // namespace eng::Mathf
