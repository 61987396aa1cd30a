/*
 * Flies a creature with AnimalFlying along waypoint routes and checks which component has control
 * in each phase. Enabling the component is the take-off: it picks a route, switches the brain,
 * agent and animation driver off and sets Fly, so the route objects must exist before that.
 * StopFly turns the flyer for home, and landing there gives control back to the brain, by force if
 * the deadline passes. Abort ends the flight on the spot and leaves the brain off, and without a
 * usable route the take-off is undone within the same call.
 */
#include "game/animals/AnimalFlying.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/animals/AnimalAnimator.h"
#include "game/animals/NPCFlyAnimalController.h"
#include "tests/support/HeadlessFixture.h"

namespace {

// A flyer standing at its home point with its brain, agent, animation driver and the flight driver
// switched off, as the models come.
class AnimalFlyingTest : public test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        engine().scenes().CreateScene("Island_1");
        eng::GameObject* model = eng::GameObject::Create("Pterodactyl");
        model->SetActive(false);
        agent = model->AddComponent<eng::NavMeshAgent>();
        anim = model->AddComponent<eng::Animator>();
        std::string error;
        anim->controller = eng::AnimatorController::parse(
            "Flyer.controller.xml",
            "<controller><parameter name=\"Fly\" type=\"bool\"/><layer name=\"Base\" default=\"Idle\">"
            "<state name=\"Idle\"/></layer></controller>",
            error);
        driver = model->AddComponent<AnimalAnimator>();
        brain = model->AddComponent<NPCFlyAnimalController>();
        brain->FlySpeed = 10;
        brain->SpawnPoint = {0, 0, 0};
        flight = model->AddComponent<AnimalFlying>();
        // Switched off before the model is activated, since enabling it would start a flight while
        // no route exists yet.
        flight->setEnabled(false);
        flight->RotationSpeed = 8;
        model->SetActive(true);
        frames(1);
    }
    // A route object with waypoints below it (one of them switched off, which does not count).
    eng::GameObject* route(eng::Vector3 at, const std::vector<eng::Vector3>& waypoints) {
        eng::GameObject* r = eng::GameObject::Create("Route");
        r->setTag("Path");
        r->transform()->setPosition(at);
        for (eng::Vector3 w : waypoints) {
            eng::GameObject* point = eng::GameObject::Create("Waypoint");
            point->transform()->SetParent(r->transform());
            // The position is set after parenting and in world space, so w does not shift with the
            // route object's own position.
            point->transform()->setPosition(w);
        }
        eng::GameObject* off = eng::GameObject::Create("Off");
        off->transform()->SetParent(r->transform());
        off->SetActive(false);
        return r;
    }
    eng::Vector3 position() const { return flight->transform()->position(); }
    // The brain is left out on purpose: after a landing it runs, after an aborted flight it does
    // not, so the tests check it separately.
    bool grounded() const {
        return !flight->enabled() && agent->enabled() && driver->enabled() && !anim->GetBool("Fly");
    }

    eng::NavMeshAgent* agent = nullptr;
    eng::Animator* anim = nullptr;
    AnimalAnimator* driver = nullptr;
    NPCFlyAnimalController* brain = nullptr;
    AnimalFlying* flight = nullptr;
};

TEST_F(AnimalFlyingTest, AFlightClimbsThenLapsTheNearestRouteNeverBackToTheRouteObject) {
    route({0, 25, 0}, {{40, 25, 0}, {40, 25, 40}, {0, 25, 40}});
    route({500, 25, 500}, {{520, 25, 500}});  // farther away
    flight->setEnabled(true);
    EXPECT_FALSE(brain->enabled());
    EXPECT_FALSE(agent->enabled());
    EXPECT_FALSE(driver->enabled());
    EXPECT_TRUE(anim->GetBool("Fly"));
    // Four entries are the route object and its three active waypoints; the farther route would
    // have given two.
    ASSERT_EQ(flight->path.size(), 4u);
    EXPECT_EQ(flight->path[0]->gameObject()->name(), "Route");

    step(2.9f);
    // Nosing up from level flight: mostly height, a few units ahead.
    EXPECT_GT(position().y, 15) << position().x << " " << position().y << " " << position().z;
    EXPECT_LT(eng::Vector3(position().x, 0, position().z).magnitude(), 10);
    // The list starts with the current target, which is already waypoint 1, and grows when the
    // target changes, not with each frame.
    std::vector<int> visited{flight->p};
    // 36 s of frames after the 2.9 s above end at 38.9 s, just before the turn for home may come.
    for (int frame = 0; frame < 30 * 36; ++frame) {
        frames(1);
        if (flight->p != visited.back()) {
            visited.push_back(flight->p);
        }
        ASSERT_FALSE(flight->landing);  // not before 40 s
    }
    // Five entries cover one lap of three waypoints and the start of the next, enough to see the
    // wrap from 3 back to 1 that skips index 0.
    ASSERT_GE(visited.size(), 5u);
    for (std::size_t i = 0; i < visited.size(); ++i) {
        EXPECT_EQ(visited[i], static_cast<int>(i % 3) + 1);
    }
    // This brings the flight to about 80 s, by which time it has to be on its way down or already
    // on the ground.
    step(80 - 39);
    EXPECT_TRUE(flight->landing || grounded());
}

TEST_F(AnimalFlyingTest, TurningForHomeItLandsThereAndTheBrainTakesOver) {
    route({0, 25, 0}, {{40, 25, 0}, {40, 25, 40}});
    // Home lies away from the take-off point, so coming down where it started would not pass.
    brain->SpawnPoint = {10, 0, 10};
    flight->setEnabled(true);
    step(8);
    flight->StopFly();
    // The flight switches itself off on landing, which ends the loop; 25 s is the limit for a
    // flight that never lands.
    for (int frame = 0; frame < 30 * 25 && flight->enabled(); ++frame) {
        frames(1);
    }
    EXPECT_TRUE(grounded());
    EXPECT_TRUE(brain->enabled());
    EXPECT_LE(eng::Vector3::distance(position(), brain->SpawnPoint), 1.5f);
    EXPECT_FALSE(flight->landing);
    EXPECT_FALSE(flight->flying);
}

TEST_F(AnimalFlyingTest, AFlyerThatCannotReachHomeIsPutThereAfterTheDeadline) {
    route({0, 25, 0}, {{40, 25, 0}, {40, 25, 40}});
    flight->RotationSpeed = 0;  // it can never turn
    brain->SpawnPoint = {5, 0, -5};
    flight->setEnabled(true);
    step(5);
    flight->StopFly();
    // The check comes 0.2 s before the deadline, and the next step of 0.3 s carries it just past.
    step(AnimalFlying::kLandingDeadline - 0.2f);
    EXPECT_TRUE(flight->enabled());
    EXPECT_FALSE(brain->enabled());
    step(0.3f);
    EXPECT_TRUE(grounded());
    EXPECT_TRUE(brain->enabled());
    // Unlike a normal landing, which may end up to 1.5 units off, this one puts the flyer exactly
    // on its home point.
    EXPECT_TRUE(eng::Vector3::approximately(position(), brain->SpawnPoint));
}

TEST_F(AnimalFlyingTest, WithoutARouteOfTwoWaypointsItNeverTakesOffAndSaysSoOnce) {
    // Cleared so that the count at the end covers the lines of this test alone.
    log.clear();
    for (const bool routeObject : {false, true}) {
        SCOPED_TRACE(routeObject ? "a route without waypoints" : "no route object");
        if (routeObject) {
            route({0, 25, 0}, {});
        }
        const eng::Vector3 before = position();
        for (int attempt = 0; attempt < 2; ++attempt) {
            flight->setEnabled(true);
            // No frame has passed since the component was enabled, so the refusal happens inside
            // that call.
            EXPECT_TRUE(grounded());
            EXPECT_TRUE(brain->enabled());
            step(1);
        }
        EXPECT_TRUE(eng::Vector3::approximately(position(), before));
    }
    const auto lines = log.lines();
    const auto warnings = std::count_if(lines.begin(), lines.end(), [](const eng::Log::Line& l) {
        return l.text.find("no flight route") != std::string::npos &&
               l.text.find("Pterodactyl") != std::string::npos;
    });
    // Four attempts over both cases leave one warning, so a creature that keeps trying does not
    // fill the log.
    EXPECT_EQ(warnings, 1);
}

TEST_F(AnimalFlyingTest, AnAbortedFlightStopsWhereItIsAndLeavesTheBrainAlone) {
    route({0, 25, 0}, {{40, 25, 0}, {40, 25, 40}});
    flight->setEnabled(true);
    step(6);
    flight->Abort();
    EXPECT_TRUE(grounded());
    EXPECT_FALSE(flight->flying);
    EXPECT_FALSE(brain->enabled());  // it is dying; the return brings it back
    const eng::Vector3 where = position();
    // 90 s is well past the time at which an undisturbed flight turns for home, so a turn still
    // scheduled would show up as movement.
    step(90);  // the scheduled turn for home was cancelled as well
    EXPECT_TRUE(eng::Vector3::approximately(position(), where));
    EXPECT_FALSE(flight->enabled());
    EXPECT_FALSE(flight->landing);
}

}  // namespace
