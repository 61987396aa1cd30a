#include "engine/math/Matrix4x4.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "tests/engine/math/MathAssertions.h"

namespace eng {
namespace {

using test::near;

TEST(Matrix4x4Test, TrsScalesThenTurnsThenMoves) {
    const Quaternion yaw = Quaternion::euler(0, 90, 0);
    const Matrix4x4 model = Matrix4x4::trs({10, 0, 0}, yaw, {2, 1, 1});
    // +X scaled to 2, turned by the yaw onto -Z, moved by +10 on x.
    EXPECT_TRUE(near(model.multiplyPoint({1, 0, 0}), {10, 0, -2}));
    EXPECT_TRUE(near(model.multiplyPoint({0, 0, 1}), {11, 0, 0}));
    // Composition reads right to left, like the transform hierarchy.
    const Matrix4x4 parent = Matrix4x4::trs({0, 5, 0}, Quaternion::identity(), {1, 1, 1});
    EXPECT_TRUE(near((parent * model).multiplyPoint({1, 0, 0}), {10, 5, -2}));
}

TEST(Matrix4x4Test, ViewUndoesTheEyePose) {
    const Vector3 eye{3, 4, -5};
    const Quaternion turn = Quaternion::euler(20, -35, 10);
    const Matrix4x4 view = Matrix4x4::view(eye, turn);
    EXPECT_TRUE(near(view.multiplyPoint(eye), Vector3::zero()));
    // In front of the eye is +z in eye space, its right +x, its up +y.
    EXPECT_TRUE(near(view.multiplyPoint(eye + turn * Vector3::forward() * 7), {0, 0, 7}, 1e-4f));
    EXPECT_TRUE(near(view.multiplyPoint(eye + turn * Vector3::right()), {1, 0, 0}, 1e-4f));
    EXPECT_TRUE(near(view.multiplyPoint(eye + turn * Vector3::up()), {0, 1, 0}, 1e-4f));
    const Matrix4x4 round = view * Matrix4x4::trs(eye, turn, Vector3::one());
    for (std::size_t i = 0; i < 16; ++i) {
        EXPECT_NEAR(round.m[i], Matrix4x4::identity().m[i], 1e-5f) << "element " << i;
    }
}

TEST(Matrix4x4Test, PerspectiveMapsTheFrustumOntoTheUnitCube) {
    const float fov = 60;
    const float aspect = 16.0f / 9.0f;
    const Matrix4x4 p = Matrix4x4::perspective(fov, aspect, 0.3f, 1000);
    const float half = std::tan(fov * std::numbers::pi_v<float> / 360.0f);
    struct Case {
        Vector3 eye;
        Vector3 ndc;
    };
    const Case cases[] = {
        {{0, 0, 0.3f}, {0, 0, -1}},
        {{0, 0, 1000}, {0, 0, 1}},
        {{0, half * 10, 10}, {0, 1, 0}},             // top edge
        {{-half * aspect * 10, 0, 10}, {-1, 0, 0}},  // left edge: wider by the aspect
    };
    for (const Case& c : cases) {
        const Vector3 ndc = p.multiplyPoint(c.eye);
        EXPECT_NEAR(ndc.x, c.ndc.x, 1e-4f) << c.eye;
        EXPECT_NEAR(ndc.y, c.ndc.y, 1e-4f) << c.eye;
        if (c.eye.x == 0 && c.eye.y == 0) {
            EXPECT_NEAR(ndc.z, c.ndc.z, 1e-4f) << c.eye;
        }
    }
    // Farther points get greater depths, so the depth test keeps the nearer.
    EXPECT_LT(p.multiplyPoint({0, 0, 5}).z, p.multiplyPoint({0, 0, 6}).z);
    // Behind the eye w goes negative: clipped, never drawn mirrored.
    float w = 0;
    p.multiplyPoint3x4({0, 0, -2}, &w);
    EXPECT_LT(w, 0);
}

}  // namespace
}  // namespace eng
