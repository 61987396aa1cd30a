#include "engine/math/Random.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace eng {

Random::Random() : engine_(std::random_device{}()) {}

Random::Random(std::uint32_t seed) : engine_(seed) {}

Random& Random::global() {
    static Random instance;
    return instance;
}

Random& Random::stream(int n) {
    static Random streams[kStreams];
    return streams[std::clamp(n, 0, kStreams - 1)];
}

void Random::setSeed(std::uint32_t seed) {
    global().seed(seed);
    for (int n = 0; n < kStreams; ++n) {
        stream(n).seed(seed + static_cast<std::uint32_t>(n) + 1);
    }
}

std::uint64_t Random::below(std::uint64_t span) {
    constexpr std::uint64_t kDraws = std::uint64_t{1} << 32;
    // Draws at or above the largest multiple of span would favour the low results: draw again.
    const std::uint64_t limit = kDraws - kDraws % span;
    std::uint64_t draw;
    do {
        draw = engine_();
    } while (draw >= limit);
    return draw % span;
}

int Random::nextInt(int min, int max) {
    if (max <= min) {
        return min;
    }
    const auto span = static_cast<std::uint64_t>(std::int64_t{max} - std::int64_t{min});
    return static_cast<int>(std::int64_t{min} + static_cast<std::int64_t>(below(span)));
}

float Random::nextValue() {
    return static_cast<float>(below(std::uint64_t{kUnitSteps} + 1)) / kUnitSteps;
}

float Random::nextFloat(float min, float max) {
    if (min > max) {
        std::swap(min, max);
    }
    // In double so that a span wider than the float range does not overflow; the lerp form is exact at
    // both ends, so a draw of 0 gives min and a draw of 1 gives max.
    const double t = nextValue();
    const double v = double{min} * (1.0 - t) + double{max} * t;
    return std::clamp(static_cast<float>(v), min, max);
}

Vector2 Random::nextInsideUnitCircle() {
    // Rejection from the enclosing square keeps the disc uniform.
    for (;;) {
        Vector2 p{nextFloat(-1.0f, 1.0f), nextFloat(-1.0f, 1.0f)};
        if (p.sqrMagnitude() <= 1.0f) {
            return p;
        }
    }
}

Vector3 Random::nextInsideUnitSphere() {
    for (;;) {
        Vector3 p{nextFloat(-1.0f, 1.0f), nextFloat(-1.0f, 1.0f), nextFloat(-1.0f, 1.0f)};
        if (p.sqrMagnitude() <= 1.0f) {
            return p;
        }
    }
}

Vector3 Random::nextOnUnitSphere() {
    // Points of the ball project evenly onto its surface; the ones near the center have no sure direction.
    for (;;) {
        Vector3 p = nextInsideUnitSphere();
        float sqrLength = p.sqrMagnitude();
        if (sqrLength > 1e-4f) {
            return p / std::sqrt(sqrLength);
        }
    }
}

}  // namespace eng
