/*
 * Moves an object frame by frame and checks which points its trail keeps. A new point needs enough
 * movement, old ones go once their time has passed, and switching the trail off empties it at
 * once.
 */
#include "engine/render/TrailRenderer.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "tests/support/HeadlessFixture.h"

namespace {

class TrailRendererTest : public test::HeadlessTest {};

TEST_F(TrailRendererTest, ItRecordsThePathAsItMovesAndEachPointFadesAfterItsTime) {
    engine().scenes().CreateScene("Stage");
    eng::GameObject* blade = eng::GameObject::Create("Blade");
    auto* trail = blade->AddComponent<eng::TrailRenderer>();
    trail->time = 0.5f;
    trail->minVertexDistance = 0.1f;
    frames(1);
    EXPECT_EQ(trail->positionCount(), 1);
    frames(3);
    EXPECT_EQ(trail->positionCount(), 1) << "standing still adds nothing";
    // Each move of 0.2 exceeds the minimum distance of 0.1, so five frames add five points to the
    // first, all still younger than 0.5 s.
    for (int i = 1; i <= 5; ++i) {
        blade->transform()->setPosition({0.2f * static_cast<float>(i), 0, 0});
        frames(1);
    }
    EXPECT_EQ(trail->positionCount(), 6);
    EXPECT_FLOAT_EQ(trail->points().back().position.x, 1.0f);
    step(0.6f);
    EXPECT_EQ(trail->positionCount(), 1) << "only the point it stands on is renewed";

    blade->transform()->setPosition({5, 0, 0});
    frames(1);
    trail->setEnabled(false);
    EXPECT_EQ(trail->positionCount(), 0);
    trail->setEnabled(true);
    // Moved before the next frame, so the new trail must begin at 6, with no stretch left from 5.
    blade->transform()->setPosition({6, 0, 0});
    frames(1);
    ASSERT_EQ(trail->positionCount(), 1) << "a trail switched on again starts where the object is";
    EXPECT_FLOAT_EQ(trail->points().front().position.x, 6.0f);
}

}  // namespace
