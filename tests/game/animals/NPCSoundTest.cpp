#include "game/animals/NPCSound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/core/MySound.h"
#include "tests/support/HeadlessFixture.h"

namespace {

std::shared_ptr<eng::AudioClip> tone() {
    std::vector<std::int16_t> samples(400);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<std::int16_t>(6000 * std::sin(0.3 * static_cast<double>(i)));
    }
    return eng::AudioClip::Create(std::move(samples), 1, 8000);
}

// A creature's sound set with a short footstep and a stand call, on the null output.
class NPCSoundTest : public test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        engine().scenes().CreateScene("Island_1");
        eng::GameObject* sounds = eng::GameObject::Create("Sounds");
        snd = sounds->AddComponent<NPCSound>();
        snd->step = slot("Step");
        snd->stand = slot("Stand");
        frames(1);
    }
    eng::Ref<MySound> slot(const char* name) {
        eng::GameObject* object = eng::GameObject::Create(name);
        object->SetActive(false);
        auto* source = object->AddComponent<eng::AudioSource>();
        source->setPlayOnAwake(false);
        source->setClip(tone());
        auto* s = object->AddComponent<MySound>();
        object->SetActive(true);
        return eng::Ref<MySound>(s);
    }
    int steps() const { return snd->step->audio()->startCount(); }

    NPCSound* snd = nullptr;
};

TEST_F(NPCSoundTest, StepsComeAtTheWalkingCadenceAndARunRestartsTheLoopAtOnce) {
    snd->SetMove(true);
    EXPECT_EQ(steps(), 1);
    step(2.05f);
    EXPECT_EQ(steps(), 3);  // at 0, 1 and 2 s

    step(0.5f);  // halfway to the next walking step
    snd->SetRun(true);
    EXPECT_EQ(steps(), 4);  // the new loop steps at once
    step(1.05f);
    EXPECT_EQ(steps(), 6);  // then every 0.5 s
    EXPECT_TRUE(snd->stepping());

    snd->SetMove(false);
    EXPECT_FALSE(snd->stepping());
    step(3);
    EXPECT_EQ(steps(), 6);
}

TEST_F(NPCSoundTest, ACreatureNeverRunsTwoFootstepLoops) {
    snd->SetRun(false);  // a gait switch while standing starts the loop
    snd->SetMove(true);  // the walk that follows keeps that one
    step(2.05f);
    EXPECT_EQ(steps(), 3);

    // Standing again ends it even when the gait switch came without a walk.
    snd->SetMove(false);
    snd->SetRun(true);
    snd->SetMove(false);
    step(2);
    EXPECT_EQ(steps(), 4);
    EXPECT_FALSE(snd->stepping());
}

TEST_F(NPCSoundTest, FlyingAndAMissingStepSlotAreSilent) {
    snd->SetFly(true);
    snd->SetMove(true);
    step(2.05f);
    EXPECT_EQ(steps(), 0);
    snd->SetFly(false);
    step(1);
    EXPECT_EQ(steps(), 1);

    MySound* old = snd->step.get();
    snd->SetMove(false);
    snd->step = nullptr;
    snd->SetMove(true);
    snd->SetRun(true);
    EXPECT_FALSE(snd->stepping());
    step(2);
    EXPECT_EQ(old->audio()->startCount(), 1);
}

TEST_F(NPCSoundTest, EachSlotPlaysWhenFilledAndAnEmptyOneDoesNothing) {
    snd->Stand();
    EXPECT_EQ(snd->stand->audio()->startCount(), 1);
    snd->Attack();
    snd->Death();
    snd->Wings();
    snd->FindTarget();
    snd->GetDamage();
    EXPECT_EQ(steps(), 0);
}

}  // namespace
