/*
 * Runs AnimalAnimator against a real Animator in a headless engine and reads the controller's
 * parameters back frame by frame. The fixture puts the driver on a parent object and the Animator
 * on its child, so the driver has to find it below itself. Calls such as SetWalk or SetIdle change
 * animState at once but spread their parameter blends over the following eight frames, so a test
 * has to advance frames before it reads a blended value. The State parameter is separate: it
 * reaches the controller when UpdateAnimator is called.
 */
#include "game/animals/AnimalAnimator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "tests/support/HeadlessFixture.h"

namespace {

// The parameters every creature controller carries, an idle state and a "Die" state with a 1.5 s clip.
std::shared_ptr<eng::AnimatorController> creatureController() {
    std::string error;
    auto controller = eng::AnimatorController::parse("Creature.controller.xml", R"(<controller>
  <parameter name="State" type="int"/>
  <parameter name="WalkSpeed" type="float"/>
  <parameter name="RandomMove" type="float"/>
  <parameter name="AttackType" type="float"/>
  <parameter name="Fly" type="bool"/>
  <parameter name="WalkAngle" type="float"/>
  <layer name="Base" default="Idle">
    <state name="Idle"/>
    <state name="Die"/>
  </layer>
</controller>)",
                                                     error);
    EXPECT_TRUE(controller) << error;
    auto clip = std::make_shared<eng::AnimationClip>();
    clip->length = 1.5f;
    // The XML gives its states no motion, so this clip is added by hand; it takes index 0, which
    // the Die state refers to below.
    controller->clips.push_back({clip, {}});
    auto& die =
        controller->layers[0].states[static_cast<std::size_t>(controller->layers[0].findState("Die"))];
    die.motion.kind = eng::AnimatorMotion::Kind::Clip;
    die.motion.clip = 0;
    return controller;
}

class AnimalAnimatorTest : public test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        engine().scenes().CreateScene("Island_1");
        eng::GameObject* model = eng::GameObject::Create("Raptor");
        eng::GameObject* body = eng::GameObject::Create("Body");
        body->transform()->SetParent(model->transform(), false);
        anim = body->AddComponent<eng::Animator>();
        anim->controller = creatureController();
        driver = model->AddComponent<AnimalAnimator>();
        frames(1);
    }
    // The parameter after each of the next `count` frames.
    std::vector<float> written(const char* parameter, int count) {
        // The first entry is the value after one frame of blending, not the value the blend starts
        // from.
        std::vector<float> values;
        for (int i = 0; i < count; ++i) {
            frames(1);
            values.push_back(anim->GetFloat(parameter));
        }
        return values;
    }

    eng::Animator* anim = nullptr;
    AnimalAnimator* driver = nullptr;
};

TEST_F(AnimalAnimatorTest, WalkBlendsReachWalkingOrRunningInEightEvenFrames) {
    // Danger picks the running value 2 as the goal of the blend; without it the goal is the
    // walking value 1.
    driver->inDanger = true;
    driver->SetWalk();
    EXPECT_EQ(driver->animState, AnimalAnimator::AnimState::WALK);
    // From 0 to 2 in eight frames is 0.25 a frame; the ninth frame shows that the value then
    // holds.
    EXPECT_EQ(written("WalkSpeed", 9), (std::vector<float>{0.25f, 0.5f, 0.75f, 1, 1.25f, 1.5f, 1.75f, 2, 2}));

    // From where it stands, down to walking; SetWalking leaves the state alone.
    driver->animState = AnimalAnimator::AnimState::ATTACK;
    // The blend starts from the current 2, so each frame takes off (2 - 1) / 8 = 0.125 and the
    // first value read is 1.875.
    driver->inDanger = false;
    driver->SetWalking();
    const std::vector<float> down = written("WalkSpeed", 8);
    EXPECT_FLOAT_EQ(down.front(), 1.875f);
    EXPECT_FLOAT_EQ(down.back(), 1);
    EXPECT_EQ(driver->animState, AnimalAnimator::AnimState::ATTACK);
}

TEST_F(AnimalAnimatorTest, IdleStandsStillWithItsVariantAndDeathCancelsTheIdleBlend) {
    anim->SetFloat("WalkSpeed", 2);
    driver->SetIdle(2);
    EXPECT_EQ(driver->animState, AnimalAnimator::AnimState::IDLE);
    // Called just to advance half a blend: RandomMove is then halfway from 0 to 2 and WalkSpeed
    // halfway from 2 to 0, so both read 1.
    written("RandomMove", 4);
    EXPECT_FLOAT_EQ(anim->GetFloat("RandomMove"), 1);
    EXPECT_FLOAT_EQ(anim->GetFloat("WalkSpeed"), 1);

    driver->SetDie();
    frames(8);
    EXPECT_FLOAT_EQ(anim->GetFloat("RandomMove"), 1);  // the idle blend stopped where it was
    EXPECT_FLOAT_EQ(anim->GetFloat("WalkSpeed"), 0);   // walk blends are never cancelled
    EXPECT_EQ(driver->animState, AnimalAnimator::AnimState::DIE);
}

TEST_F(AnimalAnimatorTest, TheStateIsPushedOnlyByUpdateAnimator) {
    driver->SetAttack();
    // SetAttack has changed the driver's own state, while the controller still holds its default
    // 0.
    EXPECT_EQ(anim->GetInteger("State"), 0);
    driver->UpdateAnimator();
    EXPECT_EQ(anim->GetInteger("State"), static_cast<int>(AnimalAnimator::AnimState::ATTACK));
    const float type = anim->GetFloat("AttackType");
    EXPECT_TRUE(type == 0 || type == 1) << type;
}

TEST_F(AnimalAnimatorTest, TheClipLengthIsTheOneBeingBlendedIntoElseNone) {
    // The Idle state has no clip and nothing is blending, which gives length 0 rather than an
    // error.
    EXPECT_FLOAT_EQ(driver->GetClipLenght(), 0);
    driver->SetDie();
    frames(1);
    // The controller defines no transitions, so this blend into Die was started by SetDie itself,
    // without a call to UpdateAnimator.
    ASSERT_TRUE(anim->IsInTransition(0));
    EXPECT_EQ(anim->GetNextAnimatorStateInfo(0).name, "Die");
    EXPECT_FLOAT_EQ(driver->GetClipLenght(), 1.5f);
}

TEST_F(AnimalAnimatorTest, FlyAndPlaySpeedGoStraightToTheController) {
    driver->SetFly(true);
    EXPECT_TRUE(anim->GetBool("Fly"));
    driver->AnimPlaySpeed(0.5f);
    EXPECT_FLOAT_EQ(anim->speed, 0.5f);
}

TEST_F(AnimalAnimatorTest, TheWalkAngleTurnsTheShortWayRound) {
    for (int i = 0; i < 30; ++i) {
        frames(1);
        // Each call turns the angle part of the way, so it is repeated every frame; a turn the
        // long way round would give positive values.
        driver->SetWalkAngle(270);  // that is -90
    }
    EXPECT_LT(driver->walkAngle, -10);
    EXPECT_GE(driver->walkAngle, -90);
    EXPECT_LT(anim->GetFloat("WalkAngle"), 0);
}

TEST_F(AnimalAnimatorTest, AModelWithoutAnAnimatorTakesEveryCallAndWritesNothing) {
    auto* bare = eng::GameObject::Create("Bare")->AddComponent<AnimalAnimator>();
    frames(1);
    bare->inDanger = true;
    bare->SetWalk();
    bare->SetIdle();
    bare->SetAttack();
    bare->UpdateAnimator();
    bare->SetDie();
    // Nine frames outlast an eight-frame blend, so a blend still pending would have run its full
    // course without an Animator.
    frames(9);
    EXPECT_FLOAT_EQ(bare->GetClipLenght(), 0);
    EXPECT_EQ(bare->animator(), nullptr);
    EXPECT_EQ(bare->animState, AnimalAnimator::AnimState::DIE);
}

}  // namespace
