/*
 * Checks the scalar helpers: wrapping of angles in degrees, interpolation, tolerant comparison and
 * conversion to int. The helpers are called as static functions and the tests share no state.
 * Interpolation factors outside 0 to 1 are expected to clamp, and int conversion must give a
 * defined result even for floats that no int can hold.
 */
#include "engine/math/Mathf.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>

namespace eng {
namespace {

TEST(MathfTest, AnglesWrapTheShortWay) {
    struct Case {
        float from;
        float to;
        float delta;
    };
    // The difference is brought within half a turn: 0 to 540 leaves 180, and 0 to -190 becomes
    // -190 + 360 = 170.
    const Case cases[] = {{10, 350, -20}, {350, 10, 20}, {0, 180, 180}, {0, 540, 180},
                          {0, -190, 170}, {720, 45, 45}, {-30, 30, 60}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(Mathf::deltaAngle(c.from, c.to), c.delta) << c.from << " -> " << c.to;
    }
    // The result is not wrapped: 350 + 20 * 0.5 gives 360, not 0.
    EXPECT_FLOAT_EQ(Mathf::lerpAngle(350, 10, 0.5f), 360);
    EXPECT_FLOAT_EQ(Mathf::lerpAngle(10, 350, 0.25f), 5);
    EXPECT_FLOAT_EQ(Mathf::lerpAngle(10, 350, 2), -10);
    EXPECT_FLOAT_EQ(Mathf::repeat(7, 3), 1);
    // A plain fmod would give -1 here; the result has to stay at or above 0 and below the length.
    EXPECT_FLOAT_EQ(Mathf::repeat(-1, 3), 2);
    EXPECT_FLOAT_EQ(Mathf::repeat(6, 3), 0);
}

TEST(MathfTest, InterpolationHelpers) {
    EXPECT_FLOAT_EQ(Mathf::lerp(10, 20, 0.25f), 12.5f);
    EXPECT_FLOAT_EQ(Mathf::lerp(10, 20, 4), 20);
    EXPECT_FLOAT_EQ(Mathf::inverseLerp(10, 20, 15), 0.5f);
    // Reversed ends work too: (12 - 20) / (10 - 20) = 0.8.
    EXPECT_FLOAT_EQ(Mathf::inverseLerp(20, 10, 12), 0.8f);
    EXPECT_FLOAT_EQ(Mathf::inverseLerp(10, 20, 30), 1);
    // Equal ends would divide 0 by 0, so they need a fixed answer.
    EXPECT_FLOAT_EQ(Mathf::inverseLerp(5, 5, 5), 0);
    EXPECT_FLOAT_EQ(Mathf::smoothStep(0, 10, 0.5f), 5);
    // t * t * (3 - 2t) at 0.25 is 0.0625 * 2.5 = 0.15625, then scaled by 10.
    EXPECT_FLOAT_EQ(Mathf::smoothStep(0, 10, 0.25f), 1.5625f);
    EXPECT_FLOAT_EQ(Mathf::smoothStep(0, 10, 3), 10);
    EXPECT_FLOAT_EQ(Mathf::moveTowards(0, 10, 3), 3);
    EXPECT_FLOAT_EQ(Mathf::moveTowards(0, -10, 3), -3);
    EXPECT_FLOAT_EQ(Mathf::moveTowards(9, 10, 3), 10);
    EXPECT_FLOAT_EQ(Mathf::clamp(5.0f, 0.0f, 1.0f), 1);
    EXPECT_EQ(Mathf::clamp(-5, 0, 3), 0);
    EXPECT_FLOAT_EQ(Mathf::clamp01(-0.5f), 0);
}

TEST(MathfTest, SignAndApproximately) {
    EXPECT_EQ(Mathf::sign(0), 1);
    EXPECT_EQ(Mathf::sign(-0.001f), -1);
    EXPECT_TRUE(Mathf::approximately(1.0f, 1.0f + 1e-7f));
    // The tolerance grows with the values, with a small floor near zero: 0.5 is close at a
    // million, but 1e-5 is not close to 0.
    EXPECT_TRUE(Mathf::approximately(1e6f, 1e6f + 0.5f));
    EXPECT_TRUE(Mathf::approximately(0.0f, 1e-7f));
    EXPECT_FALSE(Mathf::approximately(0.0f, 1e-5f));
    EXPECT_FALSE(Mathf::approximately(1.0f, 1.0001f));
}

TEST(MathfTest, ToIntRoundingAndSaturation) {
    struct Case {
        float in;
        int round;
        int floor;
        int ceil;
    };
    // Halves round to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Casting an out-of-range
    // float or NaN to int is undefined in C++, so those rows expect the nearest limit, or 0 for
    // NaN.
    const Case cases[] = {{2.5f, 2, 2, 3},
                          {3.5f, 4, 3, 4},
                          {-2.5f, -2, -3, -2},
                          {-0.5f, 0, -1, 0},
                          {1.2f, 1, 1, 2},
                          {-1.7f, -2, -2, -1},
                          {1e20f, INT_MAX, INT_MAX, INT_MAX},
                          {-1e20f, INT_MIN, INT_MIN, INT_MIN},
                          {std::numeric_limits<float>::quiet_NaN(), 0, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::roundToInt(c.in), c.round) << c.in;
        EXPECT_EQ(Mathf::floorToInt(c.in), c.floor) << c.in;
        EXPECT_EQ(Mathf::ceilToInt(c.in), c.ceil) << c.in;
    }
}

}  // namespace
}  // namespace eng
