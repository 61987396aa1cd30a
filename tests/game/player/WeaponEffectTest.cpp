/*
 * Checks that a weapon's trail is shown between an attack's start and its hit, driven by attack
 * events. The model's relay or WorldEvents sends the event, and each WeaponEffect alive at that
 * moment switches the trail on its own object.
 */
#include "game/player/WeaponEffect.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/TrailRenderer.h"
#include "game/core/Events.h"
#include "game/core/WorldEvents.h"
#include "game/player/ShootControllerCharacter.h"
#include "tests/support/HeadlessFixture.h"

namespace {

class WeaponEffectTest : public test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        Events::ResetForTests();
        engine().scenes().CreateScene("Stage");
    }
    void TearDown() override {
        Events::ResetForTests();
        HeadlessTest::TearDown();
    }
};

// The attack clip's start and hit frame come through the model's relay.
TEST_F(WeaponEffectTest, TheTrailShowsFromAnAttackClipsStartToItsHitFrameOnly) {
    eng::GameObject* sword = eng::GameObject::Create("Sword");
    auto* trail = sword->AddComponent<eng::TrailRenderer>();
    trail->setEnabled(false);
    auto* effect = sword->AddComponent<WeaponEffect>();
    // The effect finds the trail on its own object when added, so the trail has to be there first.
    EXPECT_EQ(effect->Effect.get(), trail);
    auto* relay = eng::GameObject::Create("Model")->AddComponent<ShootControllerCharacter>();

    relay->OnAttackStart();
    EXPECT_TRUE(trail->enabled());
    relay->OnAttackEvent();
    EXPECT_FALSE(trail->enabled());
    WorldEvents::OnAttack(true);
    EXPECT_TRUE(trail->enabled());

    // A weapon without a trail listens too and does nothing; a destroyed one stops listening.
    const std::size_t listeners = Events::instance().ListenerCount<EventOnAttack>();
    eng::GameObject* club = eng::GameObject::Create("Club");
    club->AddComponent<WeaponEffect>();
    EXPECT_EQ(Events::instance().ListenerCount<EventOnAttack>(), listeners + 1);
    WorldEvents::OnAttack(false);
    eng::Destroy(sword);
    eng::Destroy(club);
    // The listeners are gone only after a frame has carried out the destruction.
    frames(1);
    // The first count included the sword. Adding the club and losing both gives 1 - 2 = -1.
    EXPECT_EQ(Events::instance().ListenerCount<EventOnAttack>(), listeners - 1);
    WorldEvents::OnAttack(true);
}

}  // namespace
