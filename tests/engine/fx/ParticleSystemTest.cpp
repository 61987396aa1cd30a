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
        rain->shapeSize = {4, 0, 4};
    }
    eng::GameObject* object = nullptr;
    eng::ParticleSystem* rain = nullptr;
};

TEST_F(ParticleSystemTest, ItEmitsItsRateInGameTimeAndEachParticleFliesForItsLifetime) {
    EXPECT_TRUE(rain->isPlaying());  // plays on awake
    step(2);
    // A steady state: half a second's worth alive.
    EXPECT_NEAR(rain->particleCount(), 50, 4);
    for (const auto& p : rain->particles()) {
        EXPECT_LE(std::abs(p.position.x), 2.0f);
        EXPECT_LE(std::abs(p.position.z), 2.0f);
        EXPECT_LE(p.position.y, 10.0f);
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
    EXPECT_FALSE(rain->isStopped());
    step(0.6f);
    EXPECT_TRUE(rain->isStopped());
    rain->Emit(3);
    EXPECT_EQ(rain->particleCount(), 3);
    rain->maxParticles = 5;
    rain->Emit(10);
    EXPECT_EQ(rain->particleCount(), 5);
}

// A burst: it emits for its duration only, then stops by itself and dies out; playing again starts
// a new burst.
TEST_F(ParticleSystemTest, ASystemThatDoesNotLoopStopsAfterItsDuration) {
    rain->looping = false;
    rain->duration = 0.2f;
    rain->Play();
    step(0.3f);
    EXPECT_FALSE(rain->isPlaying());
    EXPECT_NEAR(rain->particleCount(), 20, 4) << "a fifth of a second at 100 a second";
    step(0.6f);
    EXPECT_TRUE(rain->isStopped());
    rain->Play();
    step(0.1f);
    EXPECT_TRUE(rain->isPlaying());
    EXPECT_GT(rain->particleCount(), 0);
}

TEST_F(ParticleSystemTest, TheRenderWorldHoldsEnabledSystemsOnly) {
    const auto& listed = eng::RenderSystem::instance().particleSystems();
    ASSERT_EQ(listed.size(), 1u);
    object->SetActive(false);
    EXPECT_TRUE(listed.empty());
    EXPECT_FALSE(rain->isPlaying());
    object->SetActive(true);
    EXPECT_EQ(listed.size(), 1u);
}

}  // namespace
