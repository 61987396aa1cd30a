/*
 * Checks an axis-aligned box held as a centre and half-size extents: building it, overlap, growth
 * and the nearest point. The constructor takes the full size, twice the extents. Growing by a
 * point or box moves only the faces that have to move, while expand moves them all about a fixed
 * centre.
 */
#include "engine/math/Bounds.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

TEST(BoundsTest, BuiltFromCenterAndSize) {
    Bounds b{{1, 2, 3}, {2, 4, 6}};
    EXPECT_EQ(b.extents, Vector3(1, 2, 3));
    EXPECT_EQ(b.size(), Vector3(2, 4, 6));
    EXPECT_EQ(b.min(), Vector3(0, 0, 0));
    EXPECT_EQ(b.max(), Vector3(2, 4, 6));

    // The centre is the midpoint of the corners: on z, (-1 + 0) / 2 = -0.5.
    b.setMinMax({-1, -1, -1}, {3, 1, 0});
    EXPECT_EQ(b.center, Vector3(1, 0, -0.5f));
    EXPECT_EQ(b.size(), Vector3(4, 2, 1));
}

TEST(BoundsTest, ContainsAndIntersectsIncludeFaces) {
    const Bounds b{Vector3::zero(), {2, 2, 2}};
    EXPECT_TRUE(b.contains({1, 1, 1}));
    EXPECT_TRUE(b.contains({-1, 0, 0.5f}));
    EXPECT_FALSE(b.contains({1.001f, 0, 0}));
    EXPECT_FALSE(b.contains({0, 0, -1.001f}));

    EXPECT_TRUE(b.intersects({{2, 0, 0}, {2, 2, 2}}));  // shares a face
    EXPECT_TRUE(b.intersects({{2, 2, 2}, {2, 2, 2}}));  // shares a corner
    EXPECT_TRUE(b.intersects({Vector3::zero(), {0.1f, 0.1f, 0.1f}}));
    // Extents of 1 and 1 reach a centre distance of 2, so 2 still touches and 2.01 does not.
    EXPECT_FALSE(b.intersects({{2.01f, 0, 0}, {2, 2, 2}}));
    EXPECT_FALSE(b.intersects({{0, 0, 3}, {2, 2, 2}}));
}

TEST(BoundsTest, EncapsulateAndExpand) {
    Bounds b{Vector3::zero(), {2, 2, 2}};
    b.encapsulate(Vector3{0, 0, 0.5f});  // already inside: no change
    EXPECT_EQ(b, Bounds(Vector3::zero(), {2, 2, 2}));
    b.encapsulate(Vector3{3, 0, 0});
    EXPECT_EQ(b.min(), Vector3(-1, -1, -1));
    EXPECT_EQ(b.max(), Vector3(3, 1, 1));
    // This box spans -5.5 to -4.5 on y and lies inside on x and z, so only min y changes.
    b.encapsulate(Bounds{{0, -5, 0}, {1, 1, 1}});
    EXPECT_EQ(b.min(), Vector3(-1, -5.5f, -1));
    EXPECT_EQ(b.max(), Vector3(3, 1, 1));

    Bounds e{{1, 1, 1}, {2, 2, 2}};
    // The amount is added to the full size, 2 + 3 = 5, so each face moves by 1.5.
    e.expand(3);
    EXPECT_EQ(e.size(), Vector3(5, 5, 5));
    EXPECT_EQ(e.center, Vector3(1, 1, 1));
}

TEST(BoundsTest, ClosestPointAndDistance) {
    const Bounds b{Vector3::zero(), {2, 2, 2}};
    const Vector3 inside{0.5f, -0.5f, 0};
    EXPECT_EQ(b.closestPoint(inside), inside);
    EXPECT_EQ(b.sqrDistance(inside), 0.0f);
    EXPECT_EQ(b.closestPoint({5, 0, 0}), Vector3(1, 0, 0));
    EXPECT_EQ(b.sqrDistance({5, 0, 0}), 16.0f);
    // Each axis is clamped on its own, leaving gaps of 1, 2 and 3.
    EXPECT_EQ(b.closestPoint({2, -3, 4}), Vector3(1, -1, 1));
    EXPECT_EQ(b.sqrDistance({2, -3, 4}), 1.0f + 4.0f + 9.0f);
}

}  // namespace
}  // namespace eng
