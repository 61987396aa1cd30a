/*
 * Walks a character capsule over flat ground, walls, steps, ramps and malformed colliders and
 * checks where it stops, climbs or lands. The fixture puts the walker on a ground whose top is at
 * y = 0, and walk alternates one engine frame with one SimpleMove. Positions are those of the
 * capsule's centre, so standing on the ground means y = 1 and touching a wall means staying 0.5
 * from its face. Tests that loop over cases share one walker, so each case puts it back and
 * removes its obstacle.
 */
#include <limits>

#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {

namespace {

using eng::CharacterController;
using eng::CollisionFlags;
using eng::Vector3;

class ControllerTest : public PhysicsTest {
protected:
    // The base set-up has to run first, since box and place create objects in the world it
    // prepares.
    void SetUp() override {
        PhysicsTest::SetUp();
        box("Ground", {0, -0.5f, 0}, {100, 1, 100});
        eng::GameObject* walker = place("Walker", {0, 1, 0});
        controller = walker->AddComponent<CharacterController>();
    }
    // Walks along +x at 2 m/s for the given seconds, falling under gravity.
    void walk(float seconds) {
        // Counts 30 frames to the second, so each frame covers 2 / 30 of a metre and walk(3) is 6
        // m on open ground.
        for (int i = 0; i < static_cast<int>(seconds * 30); ++i) {
            engine().StepFrames(1);
            controller->SimpleMove({2, 0, 0});
        }
    }
    Vector3 at() const { return controller->transform()->position(); }
    CharacterController* controller = nullptr;
};

}  // namespace

TEST_F(ControllerTest, StandsOnTheGroundAndSlidesAlongAWall) {
    walk(0.5f);
    EXPECT_TRUE(controller->isGrounded());
    EXPECT_NEAR(at().y, 1, 0.02f) << "the capsule's bottom on the ground";
    // A wall across the way, set at an angle: the walker slides along it and stops at nothing else.
    auto* wall = box("Wall", {4, 1, 0}, {0.5f, 3, 20});
    walk(3);
    // The wall's near face is at 4 - 0.25 = 3.75 and the capsule's radius is 0.5, so the walker
    // stops at 3.25. Unhindered it would have come to about 7.
    EXPECT_LT(at().x, 4 - 0.25f - 0.5f + 0.01f);
    EXPECT_GT(at().x, 4 - 0.25f - 0.5f - 0.05f);
    EXPECT_TRUE(eng::has(controller->collisionFlags(), CollisionFlags::Sides));
    const float x = at().x;
    wall->transform()->setRotation(eng::Quaternion::euler(0, 30, 0));
    // Stepping back a metre keeps the walker clear of the wall, whose near face shifts when it
    // turns.
    controller->transform()->setPosition({x - 1, 1, 0});
    const Vector3 before = at();
    for (int i = 0; i < 30; ++i) {
        engine().StepFrames(1);
        // Move takes a distance for this call, not a speed. The small downward part holds the
        // walker against the ground.
        controller->Move({0.1f, -0.01f, 0});
    }
    // The sign depends on which way the wall is turned, so only the size of the sideways drift is
    // checked.
    EXPECT_GT(std::abs(at().z - before.z), 0.3f) << "turned along the wall";
    EXPECT_NEAR(at().y, 1, 0.02f);
    // Too small a move does nothing.
    EXPECT_EQ(controller->Move({0.0001f, 0, 0}), CollisionFlags::None);
}

TEST_F(ControllerTest, ClimbsAStepUpToItsOffsetAndNoHigher) {
    struct Case {
        float stepHeight;
        bool climbs;
    };
    for (const Case& c : {Case{0.25f, true}, Case{0.5f, false}}) {
        SCOPED_TRACE(c.stepHeight);
        // The step stands on the ground and runs from x = 3 to x = 7. A 6 m walk from 0 therefore
        // ends on top of it, before the far edge.
        auto* step = box("Step", {5, c.stepHeight / 2, 0}, {4, c.stepHeight, 4});
        controller->transform()->setPosition({0, 1, 0});
        walk(3);
        if (c.climbs) {
            EXPECT_GT(at().x, 4);
            EXPECT_NEAR(at().y, 1 + c.stepHeight, 0.03f);
            EXPECT_TRUE(controller->isGrounded());
        } else {
            // Blocked at the step's face, one radius short of x = 3.
            EXPECT_LT(at().x, 3 - 0.5f + 0.01f);
            EXPECT_NEAR(at().y, 1, 0.03f);
        }
        DestroyImmediate(step->gameObject());
    }
}

TEST_F(ControllerTest, WalksUpAGentleSlopeButNotASteepOne) {
    struct Case {
        float degrees;
        bool climbs;
    };
    for (const Case& c : {Case{30, true}, Case{60, false}}) {
        SCOPED_TRACE(c.degrees);
        // A long thin board turned up about z, its low end sunk in the ground in front of the walker.
        eng::GameObject* ramp = place("Ramp", {2, 0, 0});
        // The board turns about its centre at ground level, so its upper half rises from near x =
        // 2 and the rest lies under the ground, leaving no edge to step over.
        ramp->transform()->setRotation(eng::Quaternion::euler(0, 0, c.degrees));
        ramp->AddComponent<eng::BoxCollider>()->size = {12, 0.2f, 6};
        controller->transform()->setPosition({-2, 1, 0});
        walk(4);
        if (c.climbs) {
            EXPECT_GT(at().y, 2) << "well up the ramp";
        } else {
            // At the foot of the steep ramp the walker may still gain up to its step height, but
            // no more.
            EXPECT_LT(at().y, 1 + controller->stepOffset + 0.05f);
        }
        DestroyImmediate(ramp);
    }
}

TEST_F(ControllerTest, FallsWhenNothingIsUnderItAndReportsItsVelocity) {
    controller->transform()->setPosition({0, 5, 0});
    engine().StepFrames(1);
    // SimpleMove returns whether the walker is on the ground, which is false here at a height of
    // 5.
    EXPECT_FALSE(controller->SimpleMove({0, 0, 0}));
    // A drop of 4 m takes about 0.9 s, so the two seconds cover the landing and bring the walker
    // to about z = 2, under the ceiling added below.
    for (int i = 0; i < 60; ++i) {
        engine().StepFrames(1);
        controller->SimpleMove({0, 0, 1});
    }
    EXPECT_TRUE(controller->isGrounded());
    EXPECT_NEAR(at().y, 1, 0.02f);
    EXPECT_NEAR(controller->velocity().z, 1, 0.05f);
    // A ceiling stops a move up and says so.
    box("Ceiling", {0, 3.5f, 2}, {4, 1, 4});
    // The ceiling's underside is at y = 3 and the capsule's top at 2, so only half of the move is
    // free and the centre stops at 2.
    const CollisionFlags flags = controller->Move({0, 2, 0});
    EXPECT_TRUE(eng::has(flags, CollisionFlags::Above));
    EXPECT_LT(at().y, 3 - 1 + 0.01f);
}

// Colliders no level should hold, around a walker on sound ground: each is warned about or kept
// harmless, and the walker still stands and walks.
TEST_F(ControllerTest, HostileCollidersAroundItLeaveItStandingAndWalking) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    box("NaNBox", {0, 0, 3}, {nan, 1, 1});
    box("NegativeBox", {1, 0, 0}, {-1, -1, -1});
    // Its size is finite, though enormous, and it lies far below the ground.
    box("HugeBox", {0, -1e6f, 0}, {1e30f, 1, 1e30f});
    place("NaNBall", {0, 0, -3})->AddComponent<eng::SphereCollider>()->radius = nan;
    auto* infCapsule = place("InfCapsule", {2, 0, 2})->AddComponent<eng::CapsuleCollider>();
    infCapsule->height = std::numeric_limits<float>::infinity();
    box("LostBox", {nan, nan, nan}, {1, 1, 1});
    auto* scaled = box("NaNScale", {-2, 0, 0}, {1, 1, 1});
    scaled->transform()->setLocalScale({1, nan, 1});
    auto* falling = box("Faller", {5, 3, 5}, {1, 1, 1});
    // The box itself is sound here; only the velocity is not a number.
    falling->gameObject()->AddComponent<eng::Rigidbody>()->setVelocity({nan, 0, 0});
    walk(2);
    EXPECT_TRUE(controller->isGrounded());
    EXPECT_NEAR(at().y, 1, 0.02f);
    // NegativeBox sits in the walker's way at x = 1. Taken as a unit box it would stand 0.5 high,
    // more than the walker can climb, so passing x = 3 shows that it does not block.
    EXPECT_GT(at().x, 3) << "it walked on";
    // HugeBox and Faller are not expected in the log; for them the test only asks that the walker
    // and the ray below still work.
    for (const char* name : {"NaNBox", "NegativeBox", "NaNBall", "InfCapsule", "LostBox", "NaNScale"}) {
        EXPECT_TRUE(log.contains(name)) << name;
    }
    EXPECT_TRUE(eng::Physics::Raycast({0, 10, 0}, Vector3::down()).has_value());
}

}  // namespace physics_test
