/*
 * Checks a rectangle held as corner plus size, where the min edges belong to it and the max edges
 * do not. The same half-open rule decides both point containment and overlap, and a negative size
 * is read as spanning back from the corner.
 */
#include "engine/math/Rect.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

TEST(RectTest, AccessorsAndMinMaxRect) {
    Rect r = Rect::minMaxRect(-1, 2, 3, 8);
    EXPECT_EQ(r, Rect(-1, 2, 4, 6));
    EXPECT_EQ(r.xMin(), -1);
    EXPECT_EQ(r.xMax(), 3);
    EXPECT_EQ(r.yMin(), 2);
    EXPECT_EQ(r.yMax(), 8);
    EXPECT_EQ(r.center(), Vector2(1, 5));
    EXPECT_EQ(r.size(), Vector2(4, 6));
    EXPECT_EQ(r.position(), Vector2(-1, 2));
}

TEST(RectTest, ContainsMinEdgesButNotMaxEdges) {
    const Rect r{0, 0, 10, 5};
    struct Case {
        Vector2 p;
        bool inside;
    };
    const Case cases[] = {
        {{0, 0}, true},  {{5, 2}, true},   {{9.999f, 4.999f}, true}, {{10, 2}, false},
        {{5, 5}, false}, {{10, 5}, false}, {{-0.001f, 2}, false},    {{0, 4.9f}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(r.contains(c.p), c.inside) << c.p;
    }
    // With no width or height, a point would have to be at least 3 and below 3 at once.
    EXPECT_FALSE(Rect(3, 3, 0, 0).contains({3, 3}));
    // A negative size spans back from the corner.
    EXPECT_TRUE(Rect(10, 5, -10, -5).contains({0, 0}));
    EXPECT_FALSE(Rect(10, 5, -10, -5).contains({10, 5}));
}

TEST(RectTest, OverlapsExcludesSharedEdges) {
    const Rect r{0, 0, 10, 10};
    EXPECT_TRUE(r.overlaps({5, 5, 10, 10}));
    EXPECT_TRUE(r.overlaps({2, 2, 1, 1}));
    EXPECT_TRUE(Rect(2, 2, 1, 1).overlaps(r));
    EXPECT_FALSE(r.overlaps({10, 0, 5, 5}));
    EXPECT_FALSE(r.overlaps({0, -5, 10, 5}));
    EXPECT_FALSE(r.overlaps({11, 11, 2, 2}));
    // This one covers 9 to 12 on both axes, so it shares the square from 9 to 10 with r.
    EXPECT_TRUE(r.overlaps({12, 12, -3, -3}));
}

}  // namespace
}  // namespace eng
