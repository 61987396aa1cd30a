/*
 * Checks 3D vector arithmetic in a left-handed frame with right, up and forward as its axes. Exact
 * equality is used where floats can hold the results, and a tolerance where rounding enters. Zero
 * vectors have a defined answer for angle, projection and normalising, and the tests pin it down.
 */
#include "engine/math/Vector3.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/math/MathAssertions.h"

namespace eng {
namespace {

using test::near;

TEST(Vector3Test, CrossFollowsTheLeftHandedAxes) {
    EXPECT_EQ(Vector3::cross(Vector3::right(), Vector3::up()), Vector3::forward());
    EXPECT_EQ(Vector3::cross(Vector3::up(), Vector3::forward()), Vector3::right());
    EXPECT_EQ(Vector3::cross(Vector3::forward(), Vector3::right()), Vector3::up());
    // Swapping the operands flips the sign, so the order fixes the direction.
    EXPECT_EQ(Vector3::cross(Vector3::up(), Vector3::right()), Vector3::back());

    const Vector3 a{1, 2, 3}, b{-4, 0.5f, 2};
    Vector3 c = Vector3::cross(a, b);
    EXPECT_NEAR(Vector3::dot(c, a), 0.0f, 1e-5f);
    EXPECT_NEAR(Vector3::dot(c, b), 0.0f, 1e-5f);
}

TEST(Vector3Test, AngleIsUnsignedDegrees) {
    struct Case {
        Vector3 a;
        Vector3 b;
        float degrees;
    };
    const Case cases[] = {
        {Vector3::right(), Vector3::forward(), 90},
        {Vector3::forward(), Vector3::right(), 90},
        {Vector3::right(), Vector3::left(), 180},
        {{1, 1, 0}, {3, 0, 0}, 45},
        {{2, 3, 4}, {4, 6, 8}, 0},
        // Nearly parallel: acos of the normalised dot rounds to 0 here.
        {{1, 0, 0}, {1, 0.001f * 3.14159265f / 180.0f, 0}, 0.001f},
        {Vector3::zero(), Vector3::up(), 0},
    };
    // The tolerance is a tenth of the 0.001 degree case, so an answer rounded to 0 fails there.
    for (const Case& c : cases) {
        EXPECT_NEAR(Vector3::angle(c.a, c.b), c.degrees, 1e-4f) << c.a << " " << c.b;
    }
}

TEST(Vector3Test, ProjectionSplitsAVector) {
    const Vector3 v{3, 4, 5};
    const Vector3 normal{0, 2, 0};  // need not be unit length
    EXPECT_TRUE(near(Vector3::project(v, normal), {0, 4, 0}));
    EXPECT_TRUE(near(Vector3::projectOnPlane(v, normal), {3, 0, 5}));

    const Vector3 slanted{1, 1, 0};
    // The two parts are (3.5, 3.5, 0) and (-0.5, 0.5, 5): dot 7 over squared length 2 gives the
    // factor 3.5.
    EXPECT_TRUE(near(Vector3::project(v, slanted) + Vector3::projectOnPlane(v, slanted), v));
    EXPECT_NEAR(Vector3::dot(Vector3::projectOnPlane(v, slanted), slanted), 0.0f, 1e-5f);

    EXPECT_EQ(Vector3::project(v, Vector3::zero()), Vector3::zero());
    EXPECT_EQ(Vector3::projectOnPlane(v, Vector3::zero()), v);
}

TEST(Vector3Test, NormalizedDropsTinyVectors) {
    EXPECT_TRUE(near(Vector3{0, 3, 4}.normalized(), {0, 0.6f, 0.8f}));
    // The lengths 2e-5 and 9e-6 bracket the cutoff below which a vector counts as zero.
    EXPECT_NEAR(Vector3(2e-5f, 0, 0).normalized().magnitude(), 1.0f, 1e-6f);
    EXPECT_EQ(Vector3(9e-6f, 0, 0).normalized(), Vector3::zero());
    EXPECT_EQ(Vector3::zero().normalized(), Vector3::zero());
}

TEST(Vector3Test, InterpolationAndStepping) {
    const Vector3 a{0, 0, 0}, b{10, -20, 4};
    EXPECT_EQ(Vector3::lerp(a, b, 0.5f), Vector3(5, -10, 2));
    EXPECT_EQ(Vector3::lerp(a, b, 2), b);
    EXPECT_EQ(Vector3::lerp(a, b, -1), a);
    EXPECT_EQ(Vector3::lerpUnclamped(a, b, 2), Vector3(20, -40, 8));

    const Vector3 target{10, 0, 0};
    EXPECT_TRUE(near(Vector3::moveTowards(a, target, 3), {3, 0, 0}));
    // A step longer than the 10 that remain lands on the target instead of passing it.
    EXPECT_EQ(Vector3::moveTowards(a, target, 30), target);
    // No distance is left here, so a direction found by dividing by it would be NaN.
    EXPECT_EQ(Vector3::moveTowards(target, target, 0), target);
}

TEST(Vector3Test, ComponentWiseHelpersAndOperators) {
    const Vector3 a{1, -2, 3}, b{-4, 5, 0.5f};
    EXPECT_EQ(Vector3::scale(a, b), Vector3(-4, -10, 1.5f));
    EXPECT_EQ(Vector3::min(a, b), Vector3(-4, -2, 0.5f));
    EXPECT_EQ(Vector3::max(a, b), Vector3(1, 5, 3));
    EXPECT_EQ(2.0f * a, a * 2.0f);
    EXPECT_EQ(a / 2.0f, Vector3(0.5f, -1, 1.5f));
    EXPECT_EQ(-a + a, Vector3::zero());
    Vector3 c = a;
    // Adding b and taking a away leaves b, and times 2 over 4 halves it: x goes 1, -3, -4, -8, -2.
    c += b;
    c -= a;
    c *= 2;
    c /= 4;
    EXPECT_EQ(c, b * 0.5f);
    EXPECT_FLOAT_EQ(Vector3::distance(a, a + Vector3{0, 3, 4}), 5.0f);
    // The tolerance has to lie between these two offsets, 1e-6 and 1e-4.
    EXPECT_TRUE(Vector3::approximately(a, a + Vector3{1e-6f, 0, 0}));
    EXPECT_FALSE(Vector3::approximately(a, a + Vector3{0, 0, 1e-4f}));
}

}  // namespace
}  // namespace eng
