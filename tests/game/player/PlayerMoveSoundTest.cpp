#include "game/player/PlayerMoveSound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/core/MySound.h"
#include "game/player/ThirdPersonCharacter.h"
#include "game/world/PullObjects.h"
#include "tests/support/HeadlessFixture.h"

namespace {

std::shared_ptr<eng::AudioClip> tone(float seconds) {
    const int rate = 8000;
    std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<std::int16_t>(6000 * std::sin(0.3 * static_cast<double>(i)));
    }
    return eng::AudioClip::Create(std::move(samples), 1, rate);
}

// An avatar whose motor holds still (its flags are the test's) with the movement sounds, short clips
// on the null output, two feet and the pool with the shipped step dust.
class PlayerMoveSoundTest : public test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        engine().scenes().CreateScene("Island");
        pool = eng::GameObject::Create("Pool")->AddComponent<PullObjects>();
        eng::GameObject* avatar = eng::GameObject::Create("Avatar");
        avatar->SetActive(false);
        motor = avatar->AddComponent<ThirdPersonCharacter>();
        motor->setEnabled(false);
        motor->isGrounded = true;
        sounds = avatar->AddComponent<PlayerMoveSound>();
        sounds->sndStep = slot("Step", 3);
        sounds->sndJump = slot("Jump", 1, 0.5f);
        sounds->sndLand = slot("Land", 1, 0.5f);
        sounds->sndOnWater = slot("OnWater", 2);
        sounds->sndInWater = slot("InWater", 1);
        for (auto [name, x] : {std::pair{"FootL", -0.1f}, std::pair{"FootR", 0.1f}}) {
            eng::GameObject* foot = eng::GameObject::Create(name);
            foot->transform()->SetParent(avatar->transform());
            foot->transform()->setPosition({x, 0, 0});
            (x < 0 ? sounds->legLeft : sounds->legRight) = eng::Ref<eng::Transform>(foot->transform());
        }
        avatar->SetActive(true);
    }

    eng::Ref<MySound> slot(const char* name, int clips, float seconds = 0.1f) {
        eng::GameObject* object = eng::GameObject::Create(name);
        auto* source = object->AddComponent<eng::AudioSource>();
        source->setPlayOnAwake(false);
        source->setClip(tone(seconds));
        object->SetActive(false);
        auto* s = object->AddComponent<MySound>();
        for (int i = 1; i < clips; ++i) {
            s->multipleSounds.push_back(tone(seconds));
        }
        object->SetActive(true);
        return eng::Ref<MySound>(s);
    }
    static int starts(const eng::Ref<MySound>& s) { return s->audio()->startCount(); }

    PullObjects* pool = nullptr;
    ThirdPersonCharacter* motor = nullptr;
    PlayerMoveSound* sounds = nullptr;
};

TEST_F(PlayerMoveSoundTest, StepsComeAtTheWalkingCadenceThenTheRunningOneFromTheNextWait) {
    frames(1);
    PlayerMoveSound::SetIsMove(true);
    EXPECT_EQ(starts(sounds->sndStep), 1) << "the first step at once";
    step(3.5f);
    EXPECT_EQ(starts(sounds->sndStep), 4) << "at 0, 1, 2 and 3 s";
    PlayerMoveSound::SetIsWalk(false);  // the run toggle, half way through a wait
    PlayerMoveSound::SetIsMove(true);   // the motor says so every frame: nothing changes
    step(0.55f);
    EXPECT_EQ(starts(sounds->sndStep), 5) << "the wait begun walking ends at 4 s";
    step(1);
    EXPECT_EQ(starts(sounds->sndStep), 7) << "then every half second";

    // Off a ledge: the loop goes on but nothing sounds in the air, and the landing sounds once.
    motor->isGrounded = false;
    step(1.5f);
    EXPECT_EQ(starts(sounds->sndStep), 7);
    PlayerMoveSound::PlayIsGrounded(true);
    PlayerMoveSound::PlayIsGrounded(true);
    EXPECT_EQ(starts(sounds->sndLand), 1) << "a landing still playing is not restarted";
    EXPECT_EQ(starts(sounds->sndJump), 0);
    motor->isGrounded = true;
    step(0.5f);
    EXPECT_EQ(starts(sounds->sndStep), 8);

    PlayerMoveSound::SetIsMove(false);
    step(2);
    EXPECT_EQ(starts(sounds->sndStep), 8);
    eng::Time::setTimeScale(0);
    PlayerMoveSound::SetIsMove(true);
    step(2);
    EXPECT_EQ(starts(sounds->sndStep), 9) << "a paused game holds the loop after its first step";
}

TEST_F(PlayerMoveSoundTest, WithoutAStepSoundNoLoopStarts) {
    sounds->sndStep = nullptr;
    PlayerMoveSound::SetIsMove(true);
    EXPECT_TRUE(sounds->isMove);
    step(1);
    PlayerMoveSound::PlayIsGrounded(false);
    EXPECT_EQ(starts(sounds->sndJump), 1);
}

TEST_F(PlayerMoveSoundTest, StrokesComeEveryHalfSecondAtTheSurfaceAndEvery135UnderWater) {
    motor->onWater = true;
    PlayerMoveSound::SetOnWaterSwim(true);
    PlayerMoveSound::SetOnWaterSwim(true);  // the swimming step asks each time it runs: one loop
    step(1.9f);
    EXPECT_EQ(starts(sounds->sndOnWater), 4);
    PlayerMoveSound::SetOnWaterSwim(false);
    motor->onWater = false;
    motor->inWater = true;
    PlayerMoveSound::SetInWaterSwim(true);
    step(2.8f);
    EXPECT_EQ(starts(sounds->sndInWater), 3) << "at 0, 1.35 and 2.7 s";
    EXPECT_EQ(starts(sounds->sndOnWater), 4);
    motor->inWater = false;  // the loop runs but only strokes in the water
    step(1.4f);
    EXPECT_EQ(starts(sounds->sndInWater), 3);
}

// A foot that moved fast and comes to rest puffs dust there; the puff retires to the pool when its
// specks are gone, so footfall after footfall reuses one puff.
TEST_F(PlayerMoveSoundTest, AFootComingDownPuffsDustThatGoesBackToThePool) {
    frames(1);
    PlayerMoveSound::SetIsMove(true);
    eng::Transform* foot = sounds->legLeft.get();
    for (int fall = 0; fall < 4; ++fall) {
        foot->setPosition({-0.1f, 0.5f, 0});
        frames(1);
        foot->setPosition({-0.1f, 0.2f, 0});  // down 0.3 in a frame
        frames(1);
        EXPECT_EQ(pool->instanceCount("StepDust"), fall == 0 ? 0u : 1u);
        frames(1);  // at rest
        ASSERT_EQ(pool->instanceCount("StepDust"), 1u) << "fall " << fall;
        step(1);
    }
    eng::GameObject* dust = PullObjects::Get("StepDust");
    ASSERT_NE(dust, nullptr);
    EXPECT_FALSE(dust->activeSelf()) << "retired";

    // Still feet and a dive roll puff nothing.
    foot->setPosition({-0.1f, 0.5f, 0});
    motor->isDiveRoll = true;
    frames(1);
    foot->setPosition({-0.1f, 0.2f, 0});
    frames(3);
    EXPECT_FALSE(dust->activeSelf());
}

}  // namespace
