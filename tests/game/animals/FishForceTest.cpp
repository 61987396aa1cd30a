/*
 * Checks how a fish swims: after a short wait it laps a circle of radius 60 in 40 seconds, while
 * its head and tail swing from side to side. The fixture builds a body with two child parts and
 * hands them to the component before the first frame runs, after which path and part angles are
 * ready to be read. The tests then advance in frames of a thirtieth of a second and compare
 * sampled positions and yaws with the geometry of the circle.
 */
#include "game/animals/FishForce.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "tests/support/HeadlessFixture.h"

namespace {

using eng::Vector3;

// Yaw of a part's local heading, in degrees, -180 to 180.
float yaw(const eng::Transform& part) {
    // Taking x before z makes straight ahead 0 and a heading along +x 90 degrees.
    const Vector3 f = part.localRotation() * Vector3::forward();
    return std::atan2(f.x, f.z) * eng::Mathf::Rad2Deg;
}

class FishForceTest : public test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        eng::GameObject* body = eng::GameObject::Create("Fish");
        body->transform()->setPosition(centre);
        head = eng::GameObject::Create("Head")->transform();
        tail = eng::GameObject::Create("Tail")->transform();
        head->SetParent(body->transform());
        tail->SetParent(body->transform());
        fish = body->AddComponent<FishForce>();
        fish->Head = head;
        fish->Tail = tail;
        frames(1);
    }
    Vector3 position() const { return fish->transform()->position(); }

    const Vector3 centre{5, 30, -7};
    FishForce* fish = nullptr;
    eng::Transform* head = nullptr;
    eng::Transform* tail = nullptr;
};

TEST_F(FishForceTest, StartsOnTheCircleAndLapsItInFortySecondsFacingTheWayItSwims) {
    // Four quarter points plus the first one repeated; the first is (65, 30, -7), 60 units along x
    // from the centre.
    ASSERT_EQ(fish->path.size(), 5u);
    EXPECT_LT(Vector3::distance(fish->path.front(), centre + Vector3{60, 0, 0}), 1e-3f);
    EXPECT_LT(Vector3::distance(fish->path.back(), fish->path.front()), 1e-3f)
        << "the last closes the circle";
    EXPECT_LT(Vector3::distance(position(), fish->path.front()), 0.2f);
    EXPECT_NEAR(yaw(*head), 20, 0.5f);
    EXPECT_NEAR(yaw(*tail), 40, 0.5f);

    step(2.1f);                 // past the wait before it swims
    constexpr int kAhead = 12;  // 0.01 of a 40 s lap, in frames of a thirtieth
    std::vector<Vector3> positions, headings;
    for (int frame = 0; frame < 600 + kAhead; ++frame) {  // half a lap and a little
        frames(1);
        positions.push_back(position());
        headings.push_back(fish->transform()->forward());
    }
    float worstRadius = 0, worstHeading = 0, worstHeight = 0;
    // Each heading is compared with the line to the position 12 frames later, so 612 samples give
    // 600 comparisons.
    for (std::size_t k = 0; k + kAhead < positions.size(); ++k) {
        worstRadius = std::max(worstRadius, std::abs(Vector3::distance(positions[k], centre) - 60));
        worstHeading =
            std::max(worstHeading, Vector3::angle(headings[k], positions[k + kAhead] - positions[k]));
        worstHeight = std::max(worstHeight, std::abs(positions[k].y - centre.y));
    }
    // Twice the centre minus a point mirrors it through the centre: (65, 30, -7) becomes (-55, 30,
    // -7).
    EXPECT_LT(Vector3::distance(positions[600], centre * 2 - positions.front()), 0.3f)
        << "half a lap at an even pace is half way round";
    EXPECT_LT(worstRadius, 7.5f) << "the curve through four quarter points rounds inside the circle";
    EXPECT_LT(worstHeight, 1e-3f);
    EXPECT_LT(worstHeading, 1) << "faces a hundredth of the lap ahead";
    // 612 frames have run, so 1200 - 612 + 1 = 589 more end exactly one lap after the first
    // sample, which was itself taken after a frame.
    frames(1200 - static_cast<int>(positions.size()) + 1);  // 1200 frames after the first sample
    EXPECT_LT(Vector3::distance(position(), positions.front()), 0.1f) << "a whole lap in 40 s";
}

TEST_F(FishForceTest, HeadAndTailSwingOnceToEachSideEveryTwoSeconds) {
    step(2.1f);
    const struct {
        eng::Transform* part;
        float angle;
    } parts[] = {{head, 20}, {tail, 40}};
    for (const auto& [part, angle] : parts) {
        SCOPED_TRACE(part->gameObject()->name());
        float low = 180, high = -180;
        int sideChanges = 0;
        float previous = yaw(*part);
        for (int frame = 0; frame < 300; ++frame) {  // 10 s
            frames(1);
            const float now = yaw(*part);
            low = std::min(low, now);
            high = std::max(high, now);
            // An angle of exactly 0 counts as not positive, so a pass that lands on the middle is
            // still counted once. Five swings of 2 s with two passes each give 10.
            sideChanges += (now > 0) != (previous > 0) ? 1 : 0;
            previous = now;
        }
        EXPECT_NEAR(low, -angle, 0.5f);
        EXPECT_NEAR(high, angle, 0.5f);
        EXPECT_EQ(sideChanges, 10) << "through the middle twice every 2 s";
    }
}

}  // namespace
