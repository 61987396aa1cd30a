#include "game/world/Gate.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/ParseObjects.h"
#include "game/core/SceneLoading.h"
#include "game/persistence/SaveController.h"
#include "game/persistence/SaveGeneration.h"
#include "game/persistence/SaveManager.h"
#include "game/persistence/SaveTemp.h"
#include "game/player/MyPlayer.h"
#include "game/world/SceneIsland.h"
#include "tests/support/HeadlessFixture.h"

namespace {

constexpr int kLion = 1008;

// A region with its save manager, the loading screen, and an active pet that the gate dismisses.
class GateTest : public test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        engine().scenes().CreateScene("Island_1");
        eng::GameObject* root = eng::GameObject::Create("Island_1");
        root->SetActive(false);
        island = root->AddComponent<SceneIsland>();
        island->Region = "Island_1";
        eng::GameObject* save = eng::GameObject::Create("SaveManager");
        island->saveManager = eng::Ref<SaveManager>(save->AddComponent<SaveManager>());
        root->SetActive(true);
        eng::GameObject::Create("SceneLoading")->AddComponent<SceneLoading>();
        eng::GameObject* zone = eng::GameObject::Create("Gate");
        zone->transform()->setPosition({0, 1, 10});
        auto* trigger = zone->AddComponent<eng::BoxCollider>();
        trigger->isTrigger = true;
        trigger->size = {3, 4, 0.5f};
        gate = zone->AddComponent<Gate>();
        gate->NextScene = "Cave_Island_1_Tree";
        MyPlayer::instance().pet.id = kLion;
    }

    // A body with the tag and its capsule on a child, as the avatar has it; or the capsule on the
    // tagged object itself.
    eng::Collider* collider(const std::string& tag, bool onChild = false, eng::Vector3 at = {0, 0, 0}) {
        eng::GameObject* o = eng::GameObject::Create("Body");
        o->setTag(tag);
        o->transform()->setPosition(at);
        auto* body = o->AddComponent<eng::Rigidbody>();
        body->useGravity = false;
        eng::GameObject* shape = o;
        if (onChild) {
            shape = eng::GameObject::Create("CapsuleCollider");
            shape->transform()->SetParent(o->transform(), false);
        }
        auto* capsule = shape->AddComponent<eng::CapsuleCollider>();
        capsule->center = {0, 0.9f, 0};
        capsule->height = 1.8f;
        capsule->radius = 0.4f;
        return capsule;
    }

    bool petDismissed() const { return MyPlayer::instance().pet.id == 0; }

    SceneIsland* island = nullptr;
    Gate* gate = nullptr;
};

TEST_F(GateTest, OnlyThePlayerGoesThroughAnOpenGate) {
    struct Case {
        const char* what;
        const char* tag;
        const char* next;
        bool passes;
    };
    for (const Case& c : {Case{"a pet", "PlayerPet", "Cave_Island_1_Tree", false},
                          Case{"an animal", "Animals", "Cave_Island_1_Tree", false},
                          Case{"untagged", "Untagged", "Cave_Island_1_Tree", false},
                          Case{"the player at a closed gate", "Player", "", false},
                          Case{"the player", "Player", "Cave_Island_1_Tree", true}}) {
        for (bool onChild : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (onChild ? ", collider on a child" : ""));
            SceneLoading::instance()->IsLoading = false;
            MyPlayer::instance().pet.id = kLion;
            gate->NextScene = c.next;
            gate->OnTriggerEnter(collider(c.tag, onChild, {0, 0, -20}));
            EXPECT_EQ(petDismissed(), c.passes);
        }
    }
    gate->OnTriggerEnter(nullptr);
}

// The physics step reports the avatar's capsule entering the gate's trigger box; its object is an
// untagged child of the player's body.
TEST_F(GateTest, WalkingIntoTheZoneSetsOffTheRegionChangeOnce) {
    eng::Collider* capsule = collider("Player", true, {0, 0, 5});
    eng::Transform* body = capsule->attachedRigidbody()->transform();
    step(0.1f);
    ASSERT_FALSE(SceneLoading::instance()->IsLoading) << "still outside the zone";
    body->setPosition({0, 0, 10});
    frames(2);
    EXPECT_TRUE(SceneLoading::instance()->IsLoading);
    EXPECT_TRUE(petDismissed());

    // The avatar's other colliders (swimming, it has two) entering in the same step ask for nothing more.
    MyPlayer::instance().pet.id = kLion;
    gate->OnTriggerEnter(collider("Player", true, {0, 0, 10}));
    EXPECT_FALSE(petDismissed());
}

// The new region reloads the slot, so what was done since the last save must be on disk first, with
// the region left (the arrival point is named after it) and the pet already dismissed.
TEST_F(GateTest, ThePlayerIsSavedBeforeTheRegionChanges) {
    SaveController::SetCurrentSlot(-1);
    island->saveManager->LoadGame(false);
    MyPlayer::instance().pet.id = kLion;
    gate->OnTriggerEnter(collider("Player", true));
    ASSERT_TRUE(SceneLoading::instance()->IsLoading);

    Veldrin::SaveGeneration::reset();
    ParseObjects::Reset();
    auto temp = ParseObjects::instance().Temp();
    ASSERT_TRUE(temp && temp->playerRegion);
    EXPECT_EQ(*temp->playerRegion, "Island_1");
    ASSERT_TRUE(temp->PlayerPet);
    EXPECT_EQ(temp->PlayerPet->id, 0);
}

TEST_F(GateTest, WithoutASaveManagerThePlayerStays) {
    island->saveManager.reset();
    gate->OnTriggerEnter(collider("Player", true));
    EXPECT_FALSE(petDismissed());
    EXPECT_TRUE(log.contains("no save manager"));
}

}  // namespace
