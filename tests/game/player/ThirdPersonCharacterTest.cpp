#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/CrossPlatformInputManager.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/Events.h"
#include "game/core/WorldEvents.h"
#include "game/persistence/GameDifficult.h"
#include "game/player/MyPlayer.h"
#include "game/player/PlayerSound.h"
#include "game/player/ThirdPersonCharacter.h"
#include "game/player/UserControlPerson.h"
#include "game/world/SceneIsland.h"
#include "tests/support/HeadlessFixture.h"

namespace {

// The shipped avatar on the shipped island, driven through the same named axes the HUD feeds.
class AvatarTest : public test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        ASSERT_TRUE(loadScene("Island_1"));
        frames(2);
        control = UserControlPerson::instance();
        ASSERT_NE(control, nullptr);
        motor = control->m_Character.get();
        ASSERT_NE(motor, nullptr);
        animator = motor->m_Animator();
        ASSERT_NE(animator, nullptr);
        for (const char* name : {"Horizontal", "Vertical", "SwimmingVirtualAxis"}) {
            axes.push_back(std::make_shared<eng::VirtualAxis>(name));
            eng::CrossPlatformInputManager::RegisterVirtualAxis(axes.back());
        }
        step(0.5f);
    }
    void TearDown() override {
        for (auto& a : axes) {
            a->Remove();
        }
        HeadlessTest::TearDown();
    }
    void stick(float x, float y) {
        axes[0]->Update(x);
        axes[1]->Update(y);
    }
    void swimAxis(float a) { axes[2]->Update(a); }
    eng::Rigidbody* body() const { return control->GetComponent<eng::Rigidbody>(); }
    // Floating at the surface of the bay behind the spawn point (the sea's surface is at 35).
    void floatInTheBay() {
        control->SetPosition({0, 35 - 1.1f, 45}, eng::Quaternion::identity());
        step(0.2f);
        ASSERT_TRUE(motor->onWater);
    }

    UserControlPerson* control = nullptr;
    ThirdPersonCharacter* motor = nullptr;
    eng::Animator* animator = nullptr;
    std::vector<std::shared_ptr<eng::VirtualAxis>> axes;
};

TEST_F(AvatarTest, AnyStickDeflectionIsAWholeStepThatTheRunToggleAndBattleHalve) {
    struct Case {
        float stick;
        bool run;
        bool battle;
        float forward;
    } cases[] = {{1, true, false, 1}, {1, false, false, 0.5f}, {0.2f, true, false, 1}, {1, true, true, 0.5f}};
    for (const Case& c : cases) {
        control->isRunning = c.run;
        motor->inButtle = c.battle;
        stick(0, c.stick);
        step(1);
        EXPECT_NEAR(animator->GetFloat("Forward"), c.forward, 0.02f) << c.stick << " run " << c.run;
        EXPECT_TRUE(animator->GetBool("IsRun"));
        EXPECT_TRUE(motor->isMovig);
        stick(0, 0);
        motor->inButtle = false;
        step(1);
        EXPECT_FALSE(motor->isMovig);
        EXPECT_FALSE(animator->GetBool("IsRun"));
    }
}

TEST_F(AvatarTest, AJumpStandingStillGoesStraightUpAtTwelveAndBattleRefusesIt) {
    ASSERT_TRUE(motor->isGrounded);
    motor->inButtle = true;
    control->JumpClick();
    EXPECT_FALSE(motor->jumping);
    motor->inButtle = false;

    control->JumpClick();
    ASSERT_TRUE(motor->jumping);
    const float y = control->position().y;
    frames(1);
    EXPECT_FALSE(motor->jumping);
    EXPECT_GT(body()->velocity().y, 9.0f) << "12 up, less the gravity of a step or two";
    EXPECT_NEAR(body()->velocity().x, 0, 0.01f);
    EXPECT_NEAR(body()->velocity().z, 0, 0.01f);
    step(0.15f);
    EXPECT_GT(control->position().y, y + 0.5f);
    step(1.5f);
    EXPECT_TRUE(motor->isGrounded) << "back down";
    EXPECT_NEAR(control->position().y, y, 0.05f);
}

TEST_F(AvatarTest, SinkingAtTheSurfaceDivesAtOnceRefillsTheOxygenAndTheChecksRest) {
    floatInTheBay();
    MyPlayer& player = MyPlayer::instance();
    player.AddOxygen(-50);
    PlayerSound* sound = PlayerSound::instance();
    ASSERT_NE(sound, nullptr);
    sound->played.clear();
    swimAxis(-1);
    frames(1);
    EXPECT_TRUE(motor->inWater);
    EXPECT_FALSE(motor->onWater);
    EXPECT_EQ(player.stats.GetStatValue(StatEnum::OXYGEN), player.stats.GetStatValue(StatEnum::MAX_OXYGEN));
    EXPECT_EQ(sound->played, std::vector<std::string>{"SwimDown"});
    swimAxis(0);
    // The head is still above the surface, yet no check comes up for half a second.
    step(0.4f);
    EXPECT_TRUE(motor->inWater);
}

TEST_F(AvatarTest, RisingTipsTheHeadUpToFortyDegreesAndSurfacingGlidesToTheSwimmingDepth) {
    control->SetPosition({0, 30, 45}, eng::Quaternion::identity());
    step(0.2f);
    ASSERT_TRUE(motor->inWater);
    swimAxis(1);
    step(0.5f);
    float pitch = control->transform()->eulerAngles().x;
    pitch = pitch > 180 ? pitch - 360 : pitch;
    EXPECT_LT(pitch, -20.0f);
    EXPECT_GE(pitch, -40.01f);
    step(2);
    swimAxis(0);
    EXPECT_TRUE(motor->onWater);
    step(1.5f);
    EXPECT_NEAR(control->position().y, 35 - 1.1f, 0.01f);
    pitch = control->transform()->eulerAngles().x;
    EXPECT_NEAR(pitch > 180 ? pitch - 360 : pitch, 0, 0.5f) << "level again";
}

TEST_F(AvatarTest, FallingOutOfTheWorldOnHardDropsTheBagWhereTheAvatarLastStood) {
    MyPlayer& player = MyPlayer::instance();
    player.difficult->difficult = Difficult::HARD;
    const eng::Vector3 stood = control->position();
    ASSERT_TRUE(motor->lastGroundedPosition());

    struct Drops {
        std::vector<eng::Vector3> at;
        void OnDrop(EventPlayerDropItem&) { at.push_back(UserControlPerson::instance()->position()); }
    } drops;
    Events::instance().AddListener(&drops, &Drops::OnDrop);
    control->transform()->setPosition({0, control->fallLimit - 1, 0});
    frames(2);
    Events::instance().RemoveListener(&drops, &Drops::OnDrop);
    ASSERT_EQ(drops.at.size(), 1u) << "once a fall";
    EXPECT_LT(eng::Vector3::distance(drops.at[0], stood), 0.05f);
    EXPECT_GT(control->position().y, control->fallLimit) << "back at the bed";
}

TEST(UserControlPersonStick, IsNormalisedOnlyWhenLongerThanOne) {
    EXPECT_NEAR(UserControlPerson::stick(1, 1).magnitude(), 1, 1e-6f);
    EXPECT_EQ(UserControlPerson::stick(0.3f, 0.4f), eng::Vector2(0.3f, 0.4f));
    EXPECT_EQ(UserControlPerson::stick(0, 0), eng::Vector2(0, 0));
}

}  // namespace
