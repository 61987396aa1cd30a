/*
 * Runs a rain emitter through simulated time and checks that its fading intensity drives the drop
 * rate, the sound and the flags. The fixture builds the player, the emitter with its drops and a
 * sound; a test then sets a target or changes the player's surroundings, steps time and reads the
 * result. Intensity is the target a test writes, while intensity is the value that follows it.
 */
#include "game/world/RainController.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "game/core/MySound.h"
#include "game/player/ThirdPersonCharacter.h"
#include "game/player/UserControlPerson.h"
#include "tests/support/HeadlessFixture.h"

namespace {

class RainControllerTest : public test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        engine().scenes().CreateScene("Island_1");
        avatar = eng::GameObject::Create("Avatar");
        avatar->AddComponent<UserControlPerson>();
        avatar->transform()->setPosition({10, 40, 5});

        eng::GameObject* emitter = eng::GameObject::Create("Rain");
        rain = emitter->AddComponent<RainController>();
        // The controller looks for its particle system on the emitter's first child, so the drops
        // have to hang there.
        eng::GameObject* drops = eng::GameObject::Create("Drops");
        drops->transform()->SetParent(emitter->transform());
        particles = drops->AddComponent<eng::ParticleSystem>();

        eng::GameObject* noise = eng::GameObject::Create("RainSound");
        auto* source = noise->AddComponent<eng::AudioSource>();
        // Silent until told otherwise, so a playing source later on is the controller's doing.
        source->setPlayOnAwake(false);
        source->setLoop(true);
        // One second of samples; looping keeps it from running out during steps of many seconds.
        source->setClip(eng::AudioClip::Create(std::vector<std::int16_t>(22050, 1000), 1, 22050));
        sound = noise->AddComponent<MySound>();
        rain->sndRain = sound;
        frames(1);
    }

    eng::GameObject* avatar = nullptr;
    RainController* rain = nullptr;
    eng::ParticleSystem* particles = nullptr;
    MySound* sound = nullptr;
};

TEST_F(RainControllerTest, TheIntensityFadesInAndAboveTenRainsAndSoundsInProportion) {
    rain->Intensity = 1000;
    step(0.1f);  // five steps of a fifth of the way each 0.02 s
    EXPECT_GT(rain->intensity, 10);
    EXPECT_LT(rain->intensity, 1000);
    step(60);
    EXPECT_NEAR(rain->intensity, 1000, 1);
    // Compared with the live value, not with 1000, because the fade may still be up to 1 short.
    EXPECT_FLOAT_EQ(particles->rateOverTime, rain->intensity);
    EXPECT_NEAR(sound->localVolume, 0.5f, 1e-3f);
    EXPECT_TRUE(sound->isPlaying());
    EXPECT_TRUE(rain->rain);

    // The emitter rides 10 above and 5 behind the player, turned with it.
    avatar->transform()->setEulerAngles({0, 90, 0});
    frames(1);
    const eng::Vector3 at = rain->transform()->position();
    // Turned by 90 degrees the player faces along +x, so 5 behind is x = 10 - 5, and 10 above is y
    // = 40 + 10.
    EXPECT_NEAR(at.x, 5, 1e-3f);
    EXPECT_NEAR(at.y, 50, 1e-3f);
    EXPECT_NEAR(at.z, 5, 1e-3f);
    EXPECT_NEAR(rain->transform()->eulerAngles().y, 90, 1e-2f);

    // Ten or less: no drops, no sound.
    rain->Intensity = 0;
    step(30);
    EXPECT_LE(rain->intensity, 10);
    // Exactly 0 although the intensity may still be a few units: at ten or less it is cut off, not
    // passed on.
    EXPECT_FLOAT_EQ(particles->rateOverTime, 0);
    EXPECT_FALSE(sound->isPlaying());
    EXPECT_FALSE(rain->rain);
}

TEST_F(RainControllerTest, ALowRoofStopsTheDropsWithinASecondWhileTheSoundGoesOn) {
    rain->Intensity = 1000;
    step(30);
    ASSERT_GT(particles->rateOverTime, 10);
    // A porch roof 3 units over the feet: just above the head.
    eng::GameObject* porch = eng::GameObject::Create("Porch");
    porch->transform()->setPosition({10, 43, 5});
    porch->AddComponent<eng::BoxCollider>()->size = {6, 0.2f, 6};
    // Slightly over a second, so the result does not hang on when within that second the roof is
    // noticed.
    step(1.05f);
    EXPECT_TRUE(rain->roof);
    // The target is still 1000; cover sets the faded value straight to 0 instead of letting it
    // fade out.
    EXPECT_FLOAT_EQ(rain->intensity, 0);
    EXPECT_FLOAT_EQ(particles->rateOverTime, 0);
    EXPECT_TRUE(sound->isPlaying());

    // Out in the open again the rain fades back in.
    avatar->transform()->setPosition({40, 40, 5});
    // The porch spans x from 7 to 13, so 40 is well clear of it.
    step(1.05f);
    EXPECT_FALSE(rain->roof);
    step(20);
    EXPECT_GT(particles->rateOverTime, 10);
    EXPECT_TRUE(sound->isPlaying());
}

TEST_F(RainControllerTest, AnEmitterWithoutDropsOrSoundIsToldAndStillRuns) {
    // The fixture's complete emitter has already run a frame and must not have complained.
    EXPECT_FALSE(log.contains("falls unseen"));
    auto* bare = eng::GameObject::Create("BareRain")->AddComponent<RainController>();
    bare->Intensity = 500;
    step(1);
    EXPECT_TRUE(log.contains("RainController \"BareRain\": its first child has no particle system"));
    EXPECT_TRUE(log.contains("RainController \"BareRain\": no rain sound"));
    EXPECT_TRUE(bare->rain);
}

TEST_F(RainControllerTest, AHighRoofAndDivingCountAsCoverButTheSkyDoesNot) {
    EXPECT_FALSE(rain->CheckRoof());
    eng::GameObject* ceiling = eng::GameObject::Create("Ceiling");
    ceiling->transform()->setPosition({10, 70, 5});  // 30 over the feet
    ceiling->AddComponent<eng::BoxCollider>()->size = {6, 0.2f, 6};
    EXPECT_TRUE(rain->CheckRoof());
    // The underside moves from 29.9 to 34.9 over the feet, and the reach ends between the two.
    ceiling->transform()->setPosition({10, 75, 5});  // beyond the ray's reach
    EXPECT_FALSE(rain->CheckRoof());
    auto* motor = avatar->AddComponent<ThirdPersonCharacter>();
    // The ceiling is still out of reach, so being in water alone makes this count as cover.
    motor->inWater = true;
    EXPECT_TRUE(rain->CheckRoof());
}

}  // namespace
