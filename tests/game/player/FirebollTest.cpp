/*
 * Flies a fireball and checks both ways its flight can end: by striking an animal or by running
 * out of time. The fixture leaves the ball and its blast hidden, so each test launches the ball by
 * showing it, then steps time and reads the results.
 */
#include "game/player/Fireboll.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "game/player/MyPlayer.h"
#include "game/world/UniqueObject.h"
#include "tests/game/player/PlayerFixture.h"

namespace {

class FirebollTest : public test::PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        engine().scenes().CreateScene("Island");
        ball = eng::GameObject::Create("Fireball");
        ball->SetActive(false);
        fire = ball->AddComponent<Fireboll>();
        // The fraction tells truncation from rounding: 20.7 must cost 20 health, where rounding
        // would cost 21.
        fire->power = 20.7f;
        eng::GameObject* blast = eng::GameObject::Create("Explosion");
        blast->SetActive(false);
        explosion = blast->AddComponent<eng::ParticleSystem>();
        // With this off, a playing blast after the hit shows that the fireball started it.
        explosion->playOnAwake = false;
        fire->Explosion = eng::Ref<eng::ParticleSystem>(explosion);
    }
    eng::GameObject* ball = nullptr;
    Fireboll* fire = nullptr;
    eng::ParticleSystem* explosion = nullptr;
};

TEST_F(FirebollTest, ItFliesUntilItMeetsSomethingThenHurtsItExplodesThereAndHides) {
    eng::GameObject* dodo = eng::GameObject::Create("Dodo");
    dodo->setTag("Animals");
    dodo->transform()->setPosition({0, 0, 12});
    dodo->AddComponent<eng::BoxCollider>()->size = {2, 2, 2};
    auto* unique = dodo->AddComponent<UniqueObject>();
    // Both ids must match the GetAnimal lookup below, which reads the health left.
    unique->typeId = 1007;
    unique->uniqueId = 5;

    ball->SetActive(true);
    step(0.5f);
    EXPECT_NEAR(ball->transform()->position().z, 5, 0.2f);
    // At about 10 units a second an unhindered ball would be near z = 15 by now, beyond the box.
    step(1);
    EXPECT_FALSE(ball->activeSelf());
    EXPECT_TRUE(log.contains("popali: Dodo"));
    EXPECT_EQ(player().animals.GetAnimal(5, 1007)->hp, 60 - 20) << "its power as a whole number";
    EXPECT_TRUE(explosion->gameObject()->activeSelf());
    EXPECT_TRUE(explosion->isPlaying());
    // A ball of radius 1 sweeping two frames' flight meets the box's face at z = 11; the blast is one
    // frame's flight ahead of the ball.
    EXPECT_NEAR(explosion->transform()->position().z, 9.8f, 0.3f);
}

TEST_F(FirebollTest, AFireballThatMeetsNothingHidesAfterTenSecondsAndFliesAgainWhenShown) {
    ball->SetActive(true);
    step(9.8f);
    float z = 0;
    int more = 0;
    // Steps singly so z keeps the position before the hiding frame; the cap ends the loop if the
    // ball never hides.
    while (ball->activeSelf() && more++ < 30) {
        z = ball->transform()->position().z;
        frames(1);
    }
    EXPECT_FALSE(ball->activeSelf());
    EXPECT_NEAR(z, 100, 0.7f);
    EXPECT_FLOAT_EQ(ball->transform()->position().z, z) << "no step once its time is up";
    ball->SetActive(true);
    EXPECT_FLOAT_EQ(fire->timer, Fireboll::kLifetime);
    step(1);
    EXPECT_TRUE(ball->activeSelf());
}

}  // namespace
