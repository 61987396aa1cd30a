/*
 * Checks 2D vector arithmetic, with exact comparison where floats hold the results exactly and a
 * float tolerance for normalised values, dot products and lengths.
 */
#include "engine/math/Vector2.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

TEST(Vector2Test, NormalizedKeepsZeroAtZero) {
    EXPECT_EQ(Vector2::zero().normalized(), Vector2::zero());
    Vector2 n = Vector2{3, -4}.normalized();
    EXPECT_FLOAT_EQ(n.x, 0.6f);
    EXPECT_FLOAT_EQ(n.y, -0.8f);
    EXPECT_FLOAT_EQ(Vector2(3, -4).magnitude(), 5.0f);
}

TEST(Vector2Test, LerpClampsAndOperators) {
    const Vector2 a{1, 2}, b{3, -2};
    EXPECT_EQ(Vector2::lerp(a, b, 0.5f), Vector2(2, 0));
    // Factors outside 0 to 1 stop at the end points: unclamped, 5 would give (11, -18).
    EXPECT_EQ(Vector2::lerp(a, b, 5), b);
    EXPECT_EQ(Vector2::lerp(a, b, -5), a);
    EXPECT_EQ(a + b - b, a);
    EXPECT_EQ(2.0f * a, Vector2(2, 4));
    EXPECT_EQ(-a / 2.0f, Vector2(-0.5f, -1));
    EXPECT_NE(a, b);
    EXPECT_FLOAT_EQ(Vector2::dot(a, b), -1.0f);
    EXPECT_FLOAT_EQ(Vector2::distance(a, b), Vector2(2, -4).magnitude());
}

}  // namespace
}  // namespace eng
