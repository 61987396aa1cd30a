/*
 * Drives a creature's target finder in a headless engine, mostly by calling its trigger callbacks
 * by hand instead of waiting for physics. SetUp places one finder with a trigger sphere at the
 * origin; the tests hand it tagged objects, change them, and then ask for the nearest usable one
 * through target(). The player's hit points and the event bus are reached through singletons, so
 * SetUp puts both into a known state before a test runs. The last test leaves the callbacks to the
 * physics step.
 */
#include "game/animals/AnimalsAutoTarget.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/SphereCollider.h"
#include "game/animals/AnimalController.h"
#include "game/core/Events.h"
#include "game/core/WorldEvents.h"
#include "game/player/MyPlayer.h"
#include "tests/support/HeadlessFixture.h"

namespace {

// A creature's finder at the origin wanting players and pets, and objects to walk into it.
class AnimalsAutoTargetTest : public test::HeadlessTest {
protected:
    // Old listeners are cleared before the finder exists, because it listens for teleports itself
    // and a later reset would cut it off. Hit points start at 100 since a player at 0 is not
    // chosen. The frame at the end lets the new components start.
    void SetUp() override {
        HeadlessTest::SetUp();
        Events::ResetForTests();
        engine().scenes().CreateScene("Island_1");
        eng::GameObject* o = eng::GameObject::Create("Finder");
        sphere = o->AddComponent<eng::SphereCollider>();
        sphere->isTrigger = true;
        finder = o->AddComponent<AnimalsAutoTarget>();
        finder->Targets = {"Player", "PlayerPet"};
        MyPlayer::instance().stats.SetStatValue(StatEnum::HP, 100);
        frames(1);
    }
    void TearDown() override {
        Events::ResetForTests();
        HeadlessTest::TearDown();
    }
    // An object with a collider that enters the sphere at `at`.
    eng::GameObject* enter(const std::string& name, const std::string& tag, eng::Vector3 at) {
        eng::GameObject* o = eng::GameObject::Create(name);
        o->setTag(tag);
        o->transform()->setPosition(at);
        // The callback is called directly, so `at` need not lie inside the sphere's radius; the
        // teleport test enters objects 63 and 64 units away.
        finder->OnTriggerEnter(o->AddComponent<eng::SphereCollider>());
        return o;
    }
    std::string target() {
        eng::Transform* t = finder->GetTaret();
        return t ? t->gameObject()->name() : "none";
    }

    eng::SphereCollider* sphere = nullptr;
    AnimalsAutoTarget* finder = nullptr;
};

TEST_F(AnimalsAutoTargetTest, TheNearestWantedCandidateWinsAndTheFirstEnteredBreaksATie) {
    EXPECT_EQ(target(), "none");
    enter("Rock", "Untagged", {1, 0, 0});
    enter("Deer", "Animals", {1, 0, 0});  // not wanted by a wild finder
    eng::GameObject* pet = enter("Pet", "PlayerPet", {0, 0, 5});
    eng::GameObject* player = enter("Player", "Player", {5, 0, 0});
    finder->OnTriggerEnter(pet->GetComponent<eng::SphereCollider>());  // listed once
    EXPECT_EQ(finder->Resources.size(), 2u);
    EXPECT_EQ(target(), "Pet");

    // The pet entered first and won the tie at 5; at 7 it loses to the player at 5 without
    // re-entering, so distances are measured at query time.
    pet->transform()->setPosition({0, 0, 7});
    EXPECT_EQ(target(), "Player");
    finder->OnTriggerExit(player->GetComponent<eng::SphereCollider>());
    EXPECT_EQ(target(), "Pet");
}

TEST_F(AnimalsAutoTargetTest, GoneInactiveAndDeadCandidatesAreDroppedAtTheNextQuery) {
    eng::GameObject* dying = enter("Pet", "PlayerPet", {1, 0, 0});
    // The brain is added after the pet has entered, so its death is seen only if the finder looks
    // for the brain when queried, not on entry.
    auto* brain = dying->AddComponent<AnimalController>();
    eng::GameObject* hidden = enter("Pet2", "PlayerPet", {2, 0, 0});
    eng::GameObject* destroyed = enter("Pet3", "PlayerPet", {3, 0, 0});
    enter("Player", "Player", {9, 0, 0});
    brain->isDie = true;
    hidden->SetActive(false);
    eng::Destroy(destroyed);
    frames(1);
    EXPECT_EQ(target(), "Player");
    // Read after target(), since the query does the dropping: four entered, three went.
    EXPECT_EQ(finder->Resources.size(), 1u);
    brain->isDie = false;  // it is not listed again until it re-enters
    EXPECT_EQ(target(), "Player");
}

TEST_F(AnimalsAutoTargetTest, ADeadPlayerIsNobodysPreyUntilItLivesAgain) {
    enter("Player", "Player", {1, 0, 0});
    enter("Pet", "PlayerPet", {4, 0, 0});
    MyPlayer::instance().stats.SetStatValue(StatEnum::HP, 0);
    EXPECT_EQ(target(), "Pet");
    MyPlayer::instance().stats.SetStatValue(StatEnum::HP, -3);
    EXPECT_EQ(target(), "Pet");
    // Unlike a dead pet, a dead player stays listed, so at distance 1 it beats the pet at 4 again
    // without re-entering.
    MyPlayer::instance().stats.SetStatValue(StatEnum::HP, 10);
    EXPECT_EQ(target(), "Player");
}

TEST_F(AnimalsAutoTargetTest, ATeleportKeepsOnlyCandidatesWithinTheSquaredCut) {
    eng::GameObject* player = enter("Player", "Player", {63, 0, 0});  // 3969
    enter("Pet", "PlayerPet", {0, 0, 64});                            // 4096
    Events::instance().Raise(EventPlayerTeleport{});
    EXPECT_EQ(finder->Resources.size(), 1u);
    EXPECT_EQ(target(), "Player");
    // 40 x 40 + 50 x 50 = 4100: neither coordinate alone is beyond 63, but the straight distance
    // is past the cut.
    player->transform()->setPosition({40, 0, 50});  // 4100
    Events::instance().Raise(EventPlayerTeleport{});
    EXPECT_EQ(target(), "none");
}

TEST_F(AnimalsAutoTargetTest, TheRadiusIsTheSpheresAndADestroyedFinderStopsListening) {
    finder->SetRadius(12);
    EXPECT_FLOAT_EQ(sphere->radius, 12);
    eng::Destroy(finder->gameObject());
    frames(1);
    EXPECT_EQ(Events::instance().ListenerCount<EventPlayerTeleport>(), 0u);
}

// The real physics: the player's body walking in and out of the sphere.
TEST_F(AnimalsAutoTargetTest, ThePlayersBodyIsListedWhileItIsInsideTheSphere) {
    sphere->radius = 5;
    eng::GameObject* player = eng::GameObject::Create("Player");
    player->setTag("Player");
    player->transform()->setPosition({20, 0, 0});
    auto* body = player->AddComponent<eng::CharacterController>();
    step(0.1f);
    EXPECT_EQ(target(), "none");
    // From x = 20 to x = 3, inside the radius of 5; the step that follows delivers the enter
    // callback.
    body->Move({-17, 0, 0});
    step(0.1f);
    EXPECT_EQ(target(), "Player");
    body->Move({17, 0, 0});
    step(0.1f);
    EXPECT_TRUE(finder->Resources.empty());
}

}  // namespace
