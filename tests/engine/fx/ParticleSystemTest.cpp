/*
 * Runs one particle system in a headless engine and checks how many particles live, where they are
 * and what colour they have as time is stepped. The fixture sets a rate of 100 a second and a
 * lifetime of half a second, and the expected counts follow from those two numbers. The tests then
 * change single fields, stop, replay or deactivate the system, and step again to see the effect.
 */
#include "engine/fx/ParticleSystem.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"
#include "tests/support/HeadlessFixture.h"

namespace {

class ParticleSystemTest : public test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        engine().scenes().CreateScene("Stage");
        object = eng::GameObject::Create("Rain");
        object->transform()->setPosition({0, 10, 0});
        rain = object->AddComponent<eng::ParticleSystem>();
        rain->rateOverTime = 100;
        rain->startLifetime = 0.5f;
        rain->startVelocity = {0, -20, 0};
        // The box is centred on the object, so x and z spread 2 to either side, and there is no
        // spread in height.
        rain->shapeSize = {4, 0, 4};
    }
    eng::GameObject* object = nullptr;
    eng::ParticleSystem* rain = nullptr;
};

TEST_F(ParticleSystemTest, ItEmitsItsRateInGameTimeAndEachParticleFliesForItsLifetime) {
    EXPECT_TRUE(rain->isPlaying());  // plays on awake
    // Two seconds are four lifetimes, long enough for births and deaths to balance at 100 * 0.5 =
    // 50.
    step(2);
    // A steady state: half a second's worth alive.
    EXPECT_NEAR(rain->particleCount(), 50, 4);
    for (const auto& p : rain->particles()) {
        EXPECT_LE(std::abs(p.position.x), 2.0f);
        EXPECT_LE(std::abs(p.position.z), 2.0f);
        EXPECT_LE(p.position.y, 10.0f);
        // A particle falls at most 20 * 0.5 = 10 units in its life; the last 0.1 is tolerance.
        EXPECT_GE(p.position.y, 10.0f - 20 * 0.5f - 0.1f);
    }
    // Paused, nothing is born and nothing moves.
    const int alive = rain->particleCount();
    eng::Time::setTimeScale(0);
    step(1);
    EXPECT_EQ(rain->particleCount(), alive);
    eng::Time::setTimeScale(1);

    rain->rateOverTime = 0;
    step(1);
    EXPECT_EQ(rain->particleCount(), 0);
    EXPECT_FALSE(rain->isStopped());  // still playing, only emitting nothing
}

TEST_F(ParticleSystemTest, StoppedItEmitsNoMoreAndTheLiveOnesDieOut) {
    step(1);
    rain->Stop();
    EXPECT_GT(rain->particleCount(), 0);
    // Stop only ends emission: the system counts as stopped once its last particle has died,
    // within the 0.5 s lifetime.
    EXPECT_FALSE(rain->isStopped());
    step(0.6f);
    EXPECT_TRUE(rain->isStopped());
    // Emit adds particles at once, even to a stopped system.
    rain->Emit(3);
    EXPECT_EQ(rain->particleCount(), 3);
    rain->maxParticles = 5;
    // Three are alive, so only two of the ten fit under the limit of five.
    rain->Emit(10);
    EXPECT_EQ(rain->particleCount(), 5);
}

// A puff: it emits for its duration, stops by itself, and a new play starts a new puff.
TEST_F(ParticleSystemTest, ANonLoopingSystemEmitsForItsDurationOfEachPlayThenStops) {
    rain->loop = false;
    rain->duration = 0.25f;
    rain->startLifetime = 1;
    rain->Play();
    step(0.2f);
    EXPECT_TRUE(rain->isPlaying());
    step(0.2f);
    EXPECT_FALSE(rain->isPlaying());
    EXPECT_NEAR(rain->particleCount(), 25, 2) << "a quarter second's worth, not the whole step's";
    const int puff = rain->particleCount();
    // Now 0.7 s into the play: the oldest particle is not yet 1 s old, so none has died either.
    step(0.3f);
    EXPECT_EQ(rain->particleCount(), puff) << "no more are born";
    // At 1.3 s even a particle born at 0.25 s has outlived its second.
    step(0.6f);
    EXPECT_TRUE(rain->isStopped());

    rain->Play();
    step(0.5f);
    EXPECT_NEAR(rain->particleCount(), 25, 2);
    object->SetActive(false);
    object->SetActive(true);  // plays on awake again: a pooled puff shown anew
    EXPECT_TRUE(rain->isPlaying());
}

TEST_F(ParticleSystemTest, AParticleFadesFromItsStartColourToClearOverItsLife) {
    rain->startColor = eng::Color(0.8f, 0.9f, 1, 0.6f);
    eng::ParticleSystem::Particle particle;
    const struct {
        // Alpha is 0.6 times the share of the half-second life that remains, clamped to 0..1: 0.25
        // s left gives 0.3, while 0.9 s gives no more than 0.6.
        float remaining, alpha;
    } cases[] = {{0.5f, 0.6f}, {0.25f, 0.3f}, {0, 0}, {-0.1f, 0}, {0.9f, 0.6f}};
    for (const auto& c : cases) {
        particle.remaining = c.remaining;
        const eng::Color color = rain->colorOf(particle);
        EXPECT_FLOAT_EQ(color.a, c.alpha) << c.remaining << " s left";
        EXPECT_FLOAT_EQ(color.g, 0.9f);
    }
}

TEST_F(ParticleSystemTest, TheRenderWorldHoldsEnabledSystemsOnly) {
    const auto listed = [] { return eng::RenderSystem::instance().particleSystems(); };
    ASSERT_EQ(listed().size(), 1u);
    object->SetActive(false);
    EXPECT_TRUE(listed().empty());
    EXPECT_FALSE(rain->isPlaying());
    object->SetActive(true);
    EXPECT_EQ(listed().size(), 1u);
}

}  // namespace
