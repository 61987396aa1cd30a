#include "engine/math/Random.h"

#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <climits>
#include <vector>

namespace eng {
namespace {

// Seeds whose first float draw lands on the last and the first point of the grid (found by search).
constexpr std::uint32_t kSeedFirstDrawIsOne = 72986559;
constexpr std::uint32_t kSeedFirstDrawIsZero = 21928221;

std::vector<float> mixedDraws(Random& r) {
    std::vector<float> out;
    for (int i = 0; i < 50; ++i) {
        out.push_back(static_cast<float>(r.nextInt(-100, 100)));
        out.push_back(r.nextFloat(-1, 1));
        out.push_back(r.nextValue());
        out.push_back(r.nextOnUnitSphere().x);
    }
    return out;
}

TEST(RandomTest, SameSeedSameSequence) {
    Random a(42), b(42), c(43);
    std::vector<float> first = mixedDraws(a);
    EXPECT_EQ(first, mixedDraws(b));
    EXPECT_NE(first, mixedDraws(c));

    a.seed(42);
    EXPECT_EQ(first, mixedDraws(a));
}

TEST(RandomTest, SequenceIsPinnedAcrossLibraries) {
    // The generator's output is fixed by the standard and the mapping is ours, so these hold everywhere;
    // a switch to std::uniform_*_distribution would break them.
    Random r(1);
    std::array<int, 5> ints{};
    for (int& v : ints) {
        v = r.nextInt(0, 1000);
    }
    EXPECT_EQ(ints, (std::array<int, 5>{845, 139, 124, 368, 263}));
    EXPECT_EQ(r.nextValue(), 13419369.0f / Random::kUnitSteps);
    EXPECT_EQ(r.nextValue(), 6662782.0f / Random::kUnitSteps);
    EXPECT_EQ(r.nextValue(), 9554730.0f / Random::kUnitSteps);
}

TEST(RandomTest, StaticCallsUseTheGlobalSource) {
    Random::setSeed(9);
    int i = Random::range(0, 1000);
    float f = Random::range(-5.0f, 5.0f);
    float v = Random::value();
    Random local(9);
    EXPECT_EQ(i, local.nextInt(0, 1000));
    EXPECT_EQ(f, local.nextFloat(-5, 5));
    EXPECT_EQ(v, local.nextValue());

    Random::setSeed(9);
    EXPECT_EQ(i, Random::range(0, 1000));
}

TEST(RandomTest, IntRangeExcludesMaxAndIsEven) {
    Random r(7);
    std::array<int, 6> counts{};
    const int draws = 40000;
    for (int i = 0; i < draws; ++i) {
        int v = r.nextInt(1, 5);
        ASSERT_GE(v, 1);
        ASSERT_LT(v, 5);
        ++counts[v];
    }
    for (int v = 1; v <= 4; ++v) {
        // About 87 draws is one standard deviation here.
        EXPECT_NEAR(counts[v], draws / 4, 500) << "value " << v;
    }
}

TEST(RandomTest, IntRangeEdgeCases) {
    Random r(3);
    EXPECT_EQ(r.nextInt(5, 5), 5);
    EXPECT_EQ(r.nextInt(5, 1), 5);
    bool sawBoth[2] = {false, false};
    for (int i = 0; i < 200; ++i) {
        int v = r.nextInt(-3, -1);
        ASSERT_TRUE(v == -3 || v == -2) << v;
        sawBoth[v + 3] = true;
        // The widest range must not overflow and still leave out max.
        ASSERT_NE(r.nextInt(INT_MIN, INT_MAX), INT_MAX);
        ASSERT_EQ(r.nextInt(INT_MAX - 1, INT_MAX), INT_MAX - 1);
    }
    EXPECT_TRUE(sawBoth[0] && sawBoth[1]);
}

TEST(RandomTest, FloatRangeReachesBothEnds) {
    Random high(kSeedFirstDrawIsOne);
    EXPECT_EQ(high.nextFloat(-2.5f, 7.1f), 7.1f);
    Random low(kSeedFirstDrawIsZero);
    EXPECT_EQ(low.nextFloat(-2.5f, 7.1f), -2.5f);

    // Reversed ends are swapped, so the same draws land on the same ends.
    high.seed(kSeedFirstDrawIsOne);
    EXPECT_EQ(high.nextFloat(7.1f, -2.5f), 7.1f);
    low.seed(kSeedFirstDrawIsZero);
    EXPECT_EQ(low.nextFloat(7.1f, -2.5f), -2.5f);

    high.seed(kSeedFirstDrawIsOne);
    EXPECT_EQ(high.nextValue(), 1.0f);
    // A span wider than the float range must not overflow to infinity.
    high.seed(kSeedFirstDrawIsOne);
    EXPECT_EQ(high.nextFloat(-FLT_MAX, FLT_MAX), FLT_MAX);
}

TEST(RandomTest, FloatRangeStaysInside) {
    Random r(11);
    EXPECT_EQ(r.nextFloat(3, 3), 3.0f);
    double sum = 0;
    for (int i = 0; i < 10000; ++i) {
        float v = r.nextFloat(5, 2);
        ASSERT_GE(v, 2.0f);
        ASSERT_LE(v, 5.0f);
        sum += v;
        float huge = r.nextFloat(-FLT_MAX, FLT_MAX);
        ASSERT_TRUE(huge >= -FLT_MAX && huge <= FLT_MAX) << huge;
    }
    EXPECT_NEAR(sum / 10000, 3.5, 0.05);
}

TEST(RandomTest, PointsInAndOnTheUnitShapes) {
    Random r(5);
    Vector3 sphereSum;
    for (int i = 0; i < 2000; ++i) {
        ASSERT_LE(r.nextInsideUnitCircle().sqrMagnitude(), 1.0f);
        ASSERT_LE(r.nextInsideUnitSphere().sqrMagnitude(), 1.0f);
        Vector3 s = r.nextOnUnitSphere();
        ASSERT_NEAR(s.magnitude(), 1.0f, 1e-5f) << s;
        sphereSum += s;
    }
    // Evenly spread over the sphere, the points balance out.
    EXPECT_LT((sphereSum / 2000).magnitude(), 0.1f) << sphereSum;
}

// Draws from a stream leave the global sequence as it was, and a seed makes both repeat.
TEST(RandomTest, StreamsAreSeededWithTheGlobalSourceAndLeaveItAlone) {
    Random::setSeed(42);
    const int first = Random::range(0, 1000000);
    const int streamFirst = Random::stream(0).nextInt(0, 1000000);

    Random::setSeed(42);
    for (int i = 0; i < 50; ++i) {
        Random::stream(0).nextInt(0, 1000000);
        Random::stream(1).nextValue();
    }
    EXPECT_EQ(Random::range(0, 1000000), first);

    Random::setSeed(42);
    EXPECT_EQ(Random::stream(0).nextInt(0, 1000000), streamFirst);
    Random::setSeed(42);
    EXPECT_NE(Random::stream(1).nextInt(0, 1000000), streamFirst) << "streams have seeds of their own";
}

}  // namespace
}  // namespace eng
