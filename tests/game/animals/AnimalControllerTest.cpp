/*
 * Checks the decisions of AnimalController one at a time: where to walk, when to bite, how to
 * turn, how long to wait, and what happens under water and after death. Each test takes a creature
 * from the shared fixture, lets a frame pass, sets the target and actionTime itself and then calls
 * the method in question directly. actionTime links several of these methods: a bite needs it
 * below zero, OnAttackStart refills it, and idling or an underwater leg sets it too. Tests that
 * loop over creatures at one spot destroy each before the next, so that they do not meet.
 */
#include "game/animals/AnimalController.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/fx/Tweens.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/BoxCollider.h"
#include "game/animals/AnimalAnimator.h"
#include "game/core/DefaultCollection.h"
#include "game/core/ParseObjects.h"
#include "tests/game/animals/CreatureFixture.h"

namespace {

using AnimalState = AnimalController::AnimalState;
using eng::Vector3;

// An idle clip of `idleLength` that blends over half a second into a bite of `biteLength` on "Bite".
std::shared_ptr<eng::AnimatorController> biteController(float idleLength, float biteLength) {
    auto controller = std::make_shared<eng::AnimatorController>();
    auto clip = [](float length) {
        auto c = std::make_shared<eng::AnimationClip>();
        c->length = length;
        // Looping keeps a state playing however many frames a test runs.
        c->loop = true;
        return c;
    };
    // The order fixes the clip indices that the states use below: 0 for idle, 1 for the bite.
    controller->clips = {{clip(idleLength), {}}, {clip(biteLength), {}}};
    eng::AnimatorControllerParameter bite;
    bite.name = "Bite";
    // The structs are filled without the parser, so the name hashes have to be set by hand, here
    // and for the states.
    bite.nameHash = eng::Animator::StringToHash(bite.name);
    bite.type = eng::AnimatorControllerParameterType::Trigger;
    controller->parameters = {bite};
    auto state = [](const char* name, int clipIndex) {
        eng::AnimatorState s;
        s.name = name;
        s.nameHash = eng::Animator::StringToHash(name);
        s.motion.kind = eng::AnimatorMotion::Kind::Clip;
        s.motion.clip = clipIndex;
        return s;
    };
    eng::AnimatorControllerLayer layer;
    layer.name = "Base Layer";
    layer.states = {state("Idle", 0), state("Bite", 1)};
    eng::AnimatorTransition toBite;
    // Both ends are indices into layer.states, so they depend on Idle being listed before Bite.
    toBite.from = 0;
    toBite.to = 1;
    // Half a second is long enough for the blend to be still under way one frame after the
    // trigger, which the cool-down test needs.
    toBite.duration = 0.5f;
    eng::AnimatorCondition onBite;
    // This is an index into controller->parameters, where the trigger is the sole entry.
    onBite.parameter = 0;
    toBite.conditions = {onBite};
    // The transition has to be in the state before the next line copies the layer into the
    // controller; a later change to the local layer would not arrive there.
    layer.states[0].transitions = {toBite};
    controller->layers = {layer};
    return controller;
}

class AnimalControllerTest : public creaturetest::CreatureTest {
protected:
    AnimalController* walker(Vector3 at = {0, 0, 0}) {
        return creature<AnimalController>(creaturetest::species(), at);
    }
    // Turns the model by `yaw` degrees from +z and puts the player 1.5 units ahead along it.
    void faceAway(AnimalController* c, float yaw) {
        // Yaw 0 lies along +z and 90 along +x: sin(90°) = 1 and cos(90°) = 0 put the player at
        // (1.5, 0, 0) from the creature. The creature keeps its own rotation, so yaw is the angle
        // between its initial heading and the player.
        const float r = yaw * 3.14159265f / 180;
        player->transform()->setPosition(c->transform()->position() +
                                         Vector3{std::sin(r), 0, std::cos(r)} * 1.5f);
        c->SetTarget(player->transform());
    }
};

TEST_F(AnimalControllerTest, RandomDestinationTakesAtMostTwentyTriesAndTwoFallbacks) {
    AnimalController* c = walker();
    frames(1);
    c->SetTarget(player->transform());
    // A home area high above the floor: no try snaps onto the mesh. Only a home over the creature
    // falls back on the target, which is reachable only on the floor.
    const struct {
        Vector3 home;
        Vector3 target;
        bool found;
    } cases[] = {{{0, 100, 0}, {0, 100, 20}, false},
                 {{20, 100, 20}, {0, 1, 5}, false},
                 {{0, 100, 0}, {0, 1, 5}, true}};
    for (const auto& k : cases) {
        player->transform()->setPosition(k.target);
        const auto found = c->GetRandomDestination(k.home);
        // The bound is the random tries plus one sample for each of the two fallbacks, so a
        // hopeless home area cannot keep the search going.
        EXPECT_LE(c->lastSampleCount, AnimalController::kRandomTries + 2) << k.home << " " << k.target;
        EXPECT_GT(c->lastSampleCount, 0) << k.home;
        EXPECT_EQ(found != nullptr, k.found) << k.home << " " << k.target;
    }
    // A home area on the floor is found at once.
    EXPECT_NE(c->GetRandomDestination({10, 0, 10}), nullptr);
    // A count below the limit shows that the search stops at the first point that lands on the
    // mesh.
    EXPECT_LT(c->lastSampleCount, AnimalController::kRandomTries);
}

TEST_F(AnimalControllerTest, APointWithinReachGivesNoPathAndTheCreatureIdles) {
    AnimalController* c = walker();
    frames(1);
    // 1.9 squared is 3.61 and lies within 4, while 3 squared is 9 and gets a path.
    EXPECT_EQ(c->GetDestination({1.9f, 0, 0}), nullptr);  // reach 2: the squared reach is 4
    EXPECT_NE(c->GetDestination({3, 0, 0}), nullptr);
    // The squared distance is 1 + 1 = 2, within reach, so the creature idles instead of walking.
    c->MoveToPoint({1, 0, 1});
    EXPECT_EQ(c->state, AnimalState::IDLE);
    // The idle time is picked from whole seconds between 3 and 5, so any of the three values is
    // right.
    EXPECT_TRUE(c->actionTime == 3 || c->actionTime == 4 || c->actionTime == 5) << c->actionTime;
}

TEST_F(AnimalControllerTest, AreaMaskFollowsTheSpeciesMedium) {
    // GetAreaFromName gives an area's index; the shift turns it into the bit that area has in a
    // mask.
    const int water = 1 << eng::NavMesh::GetAreaFromName("Water");
    const int onWater = 1 << eng::NavMesh::GetAreaFromName("OnWater");
    const int dno = 1 << eng::NavMesh::GetAreaFromName("Dno");
    // The rows also fix the precedence: underwater wins over both others, and the bottom wins over
    // swimming. A species with canBottom alone gets the bottom mask but does not count as a
    // swimmer.
    const struct {
        bool swim, under, bottom;
        int mask;
        bool swimmer;
    } cases[] = {{false, false, false, eng::NavMesh::AllAreas & ~(water | onWater | dno), false},
                 {true, false, false, onWater, true},
                 {false, true, false, water, true},
                 {true, true, true, water, true},
                 {true, false, true, dno, true},
                 {false, false, true, dno, false}};
    for (const auto& k : cases) {
        auto s = creaturetest::species();
        s->tame.canSwim = k.swim;
        s->tame.canUnderwater = k.under;
        s->tame.canBottom = k.bottom;
        AnimalController* c = creature<AnimalController>(s);
        EXPECT_EQ(c->areaMask(), k.mask) << k.swim << k.under << k.bottom;
        EXPECT_EQ(c->isSwimmer(), k.swimmer) << k.swim << k.under << k.bottom;
    }
}

TEST_F(AnimalControllerTest, AWalkStartsItsPathAtFadeEndOrOnceTheBlendHasEnded) {
    for (bool fadeEnd : {true, false}) {
        AnimalController* c = walker();
        frames(1);
        c->MoveToPoint({10, 0, 0});
        ASSERT_EQ(c->state, AnimalState::WALK);
        // MoveToPoint holds the path back while the walk animation blends in, so the creature does
        // not slide while still standing; WALK is this waiting state and WALKING the one with a
        // path.
        EXPECT_FALSE(c->navAget()->hasPath());
        if (fadeEnd) {
            c->FadeEnd();
        } else {
            // One frame short of the full blend, ApplyPathAfterBlend must change nothing; after
            // one more frame the same call hands over the path.
            frames(AnimalAnimator::kBlendFrames - 1);
            c->ApplyPathAfterBlend();
            EXPECT_EQ(c->state, AnimalState::WALK);
            frames(1);
            c->ApplyPathAfterBlend();
        }
        EXPECT_EQ(c->state, AnimalState::WALKING) << fadeEnd;
        EXPECT_TRUE(c->navAget()->hasPath()) << fadeEnd;
        // A new path while walking is taken at once.
        c->MoveToPoint({-10, 0, 0});
        EXPECT_EQ(c->state, AnimalState::WALKING);
        EXPECT_NEAR(c->navAget()->destination().x, -10, 0.3f);
        eng::DestroyImmediate(c->gameObject());
    }
}

TEST_F(AnimalControllerTest, BitesOnlyWithinThirtyDegreesAndBelowZeroActionTime) {
    // Both limits are exclusive: exactly 30 degrees and an actionTime of exactly 0 give no bite.
    // The negative yaws show that the angle is taken without its sign.
    const struct {
        float yaw;
        float actionTime;
        bool bites;
    } cases[] = {{0, -0.01f, true},   {0, 0, false},       {29, -0.01f, true},
                 {-29, -0.01f, true}, {30, -0.01f, false}, {-90, -1, false}};
    for (const auto& k : cases) {
        AnimalController* c = walker();
        frames(1);
        faceAway(c, k.yaw);
        c->actionTime = k.actionTime;
        c->AttackTarget();
        EXPECT_EQ(c->state == AnimalState::ATTACK_TARGET, k.bites) << k.yaw << " " << k.actionTime;
        eng::DestroyImmediate(c->gameObject());
    }
}

TEST_F(AnimalControllerTest, TurnsAtSixtyDegreesASecondWithOneTurnAtATime) {
    AnimalController* c = walker();
    frames(1);
    faceAway(c, 90);
    // A positive actionTime rules out a bite, so the calls below can do nothing but turn the
    // creature.
    c->actionTime = 10;
    const int before = eng::Tweens::activeCount();
    for (int i = 0; i < 5; ++i) {
        c->AttackTarget();
    }
    // Five calls add a single tween: a turn already running is kept, not stacked or restarted.
    EXPECT_EQ(eng::Tweens::activeCount(), before + 1);
    step(0.5f);
    // At 60 degrees a second half a second gives 30 degrees, and the whole turn takes 90 / 60 =
    // 1.5 s, which the next step passes.
    EXPECT_NEAR(c->transform()->eulerAngles().y, 30, 3);  // a third of the way
    step(1.2f);
    EXPECT_NEAR(c->transform()->eulerAngles().y, 90, 1);
}

TEST_F(AnimalControllerTest, OnlyForeignBodiesOtherThanWaterBlockTheBite) {
    AnimalController* c = walker();
    frames(1);
    // Its head sticks out in front, where the ray passes.
    eng::GameObject* head = eng::GameObject::Create("Head");
    head->transform()->SetParent(c->transform());
    head->transform()->setPosition({0, 1, 0.8f});
    // Centred 0.8 ahead and 0.5 deep, the box covers z from 0.55 to 1.05, between the creature and
    // the player at 6. It is a child of the creature, so it counts as its own body.
    head->AddComponent<eng::BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
    player->transform()->setPosition({0, 0, 6});
    c->SetTarget(player->transform());
    frames(1);
    EXPECT_TRUE(c->CheckCanAttack());
    eng::GameObject* wall = eng::GameObject::Create("Wall");
    wall->transform()->setPosition({0, 1, 3});
    wall->AddComponent<eng::BoxCollider>()->size = {4, 4, 0.5f};
    frames(1);
    EXPECT_FALSE(c->CheckCanAttack());
    wall->setTag("Water");
    // The tag is read at the time of the call, so no frame is needed after changing it.
    EXPECT_TRUE(c->CheckCanAttack());
    c->SetTarget(nullptr);
    EXPECT_FALSE(c->CheckCanAttack());
}

TEST_F(AnimalControllerTest, BiteCoolDownIsTheClipAndDelayRoundedUpAndAtLeastOneSecond) {
    AnimalController* c = walker();
    frames(1);
    // This is the shared tuning object, so a delay written through it takes effect at the next
    // OnAttackStart.
    const std::shared_ptr<DefaultCollection> defaults = ParseObjects::instance().defaultValue();
    ASSERT_NE(defaults, nullptr);
    // No attack clip here: only the tuning delay counts.
    const struct {
        float delayMs;
        float seconds;
    } cases[] = {{0, 1}, {500, 1}, {1700, 2}, {2500, 3}, {-5000, 1}};
    // The delay is in milliseconds: 1700 is 1.7 s and rounds up to 2, and 2500 gives 3. Zero and
    // the negative delay would give less than a second and are raised to 1.
    for (const auto& k : cases) {
        defaults->NPC_ATTACK_DELAY = k.delayMs;
        c->OnAttackStart();
        EXPECT_EQ(c->actionTime, k.seconds) << k.delayMs;
    }
}

TEST_F(AnimalControllerTest, BiteCoolDownTakesTheClipBlendedIntoElseTheCurrentOne) {
    AnimalController* c = walker();
    auto* animator = c->gameObject()->AddComponent<eng::Animator>();
    // The two lengths differ enough for the cool-down to show which clip was measured: 4 s for
    // idle, 2 s for the bite.
    animator->controller = biteController(3, 1.2f);
    ParseObjects::instance().defaultValue()->NPC_ATTACK_DELAY = 500;
    frames(1);
    c->OnAttackStart();
    EXPECT_EQ(c->actionTime, 4);  // ceil(3 + 0.5): no blend, the idle clip playing
    animator->SetTrigger("Bite");
    frames(1);
    ASSERT_TRUE(animator->IsInTransition(0));
    c->OnAttackStart();
    EXPECT_FLOAT_EQ(c->ATTACK_SPEED, 1.2f);
    EXPECT_EQ(c->actionTime, 2);  // ceil(1.2 + 0.5)
}

TEST_F(AnimalControllerTest, ADeadSwimmerSinksAfterTwoSecondsAndAWalkerStays) {
    for (bool swims : {true, false}) {
        auto s = creaturetest::species();
        s->tame.canSwim = swims;
        AnimalController* c = creature<AnimalController>(s, {5, 0, 5});
        frames(1);
        const float y = c->transform()->position().y;
        c->SetDie();
        EXPECT_TRUE(c->isDie);
        EXPECT_EQ(c->state, AnimalState::DIE);
        // Just before the two seconds are over, the body must still lie where it died.
        step(1.9f);
        EXPECT_NEAR(c->transform()->position().y, y, 0.01f) << swims;
        step(5.3f);
        EXPECT_NEAR(c->transform()->position().y, swims ? y - AnimalController::kSinkDepth : y, 0.01f)
            << swims;
        // The sinking body leaves the walkable surface, so its agent is off; the walker stays on
        // the mesh and keeps its agent.
        EXPECT_EQ(c->navAget()->enabled(), !swims);
        eng::DestroyImmediate(c->gameObject());
    }
}

TEST_F(AnimalControllerTest, UnderWaterLegGoesStraightAtTheTargetAndAStillSpeciesIdles) {
    for (float run : {6.0f, 0.0f}) {
        auto s = creaturetest::species();
        s->tame.canUnderwater = true;
        s->stats.run_speed = run;
        AnimalController* c = creature<AnimalController>(s, {0, 0, 0});
        frames(1);
        player->transform()->setPosition({12, 0, 0});
        c->SetTarget(player->transform());
        // Starting from 0 shows that the value checked below was set by the leg itself.
        c->actionTime = 0;
        c->WalkToTargetInWater();
        if (run <= 0) {
            EXPECT_EQ(c->state, AnimalState::IDLE);
            // A leg lasts distance divided by run speed, which has no value at speed 0, so no
            // tween may be started.
            EXPECT_FALSE(eng::Tweens::IsTweening(*c->transform()));
        } else {
            EXPECT_EQ(c->actionTime, AnimalController::kUnderwaterReplan);
            // The leg moves the transform directly in a straight line, so the agent must not steer
            // it at the same time.
            EXPECT_FALSE(c->navAget()->enabled());
            step(1.0f);  // 12 units at 6 a second: half way, linearly
            EXPECT_NEAR(c->transform()->position().x, 6, 0.3f);
            EXPECT_GT(c->transform()->eulerAngles().y, 10);  // turning towards +x
            // Within reach it stops the leg and idles.
            c->transform()->setPosition({11, 0, 0});
            // At x = 11 the target at 12 is one unit away, inside the reach of 2.
            c->WalkToTargetInWater();
            EXPECT_EQ(c->state, AnimalState::IDLE);
            EXPECT_FALSE(eng::Tweens::IsTweening(*c->transform()));
        }
        eng::DestroyImmediate(c->gameObject());
    }
}

}  // namespace
