#pragma once

#include <cstdint>
#include <random>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace eng {

// The engine's uniform random source. The static calls draw from one process-wide instance; tests seed it
// with setSeed. A seed gives the same sequence with every standard library: the generator is mt19937, whose
// output the standard fixes, and the mapping to ranges is our own.
//
// A static called through an instance (r.range(...)) still draws from the global source, as C++ resolves
// it to the static; instance draws are the next* methods.
class Random {
public:
    // Seeded from the system's entropy source.
    Random();
    explicit Random(std::uint32_t seed);

    static Random& global();
    // Sources of their own for systems that draw every few frames (creature brains), so that how often
    // they draw, which follows the frame rate, leaves the global sequence alone: a seeded run grants the
    // same loot however many creatures are near. Stream n is seeded with seed + n + 1 by setSeed.
    static constexpr int kStreams = 4;
    static Random& stream(int n);
    // Seeds the global source and every stream.
    static void setSeed(std::uint32_t seed);

    // Uniform in [min, max): max is never drawn; min when max <= min.
    static int range(int min, int max) { return global().nextInt(min, max); }
    // Uniform in [min, max] with both ends possible; the ends may come in either order.
    static float range(float min, float max) { return global().nextFloat(min, max); }
    // In [0, 1], both ends included.
    static float value() { return global().nextValue(); }
    // Uniform over the disc, circle and ball of radius 1.
    static Vector2 insideUnitCircle() { return global().nextInsideUnitCircle(); }
    static Vector3 insideUnitSphere() { return global().nextInsideUnitSphere(); }
    static Vector3 onUnitSphere() { return global().nextOnUnitSphere(); }

    void seed(std::uint32_t seed) { engine_.seed(seed); }
    int nextInt(int min, int max);
    float nextFloat(float min, float max);
    float nextValue();
    Vector2 nextInsideUnitCircle();
    Vector3 nextInsideUnitSphere();
    Vector3 nextOnUnitSphere();

    // The float draws pick a point on this grid of [0, 1]: k / kUnitSteps with k in [0, kUnitSteps].
    static constexpr std::uint32_t kUnitSteps = 1u << 24;

private:
    // Uniform in [0, span) without modulo bias; span in [1, 2^32].
    std::uint64_t below(std::uint64_t span);

    std::mt19937 engine_;
};

}  // namespace eng
