#include "game/world/Gate.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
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
        gate = eng::GameObject::Create("Gate")->AddComponent<Gate>();
        gate->NextScene = "Cave_Island_1_Tree";
        MyPlayer::instance().pet.id = kLion;
    }

    eng::Component* collider(const std::string& tag) {
        eng::GameObject* o = eng::GameObject::Create("Body");
        o->setTag(tag);
        return o->transform();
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
        SCOPED_TRACE(c.what);
        MyPlayer::instance().pet.id = kLion;
        gate->NextScene = c.next;
        gate->OnColliderEnter(collider(c.tag));
        EXPECT_EQ(petDismissed(), c.passes);
    }
    gate->OnColliderEnter(nullptr);
}

// The new region reloads the slot, so what was done since the last save must be on disk first, with
// the region left (the arrival point is named after it) and the pet already dismissed.
TEST_F(GateTest, ThePlayerIsSavedBeforeTheRegionChanges) {
    SaveController::SetCurrentSlot(-1);
    island->saveManager->LoadGame(false);
    MyPlayer::instance().pet.id = kLion;
    gate->OnColliderEnter(collider("Player"));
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
    gate->OnColliderEnter(collider("Player"));
    EXPECT_FALSE(petDismissed());
    EXPECT_TRUE(log.contains("no save manager"));
}

}  // namespace
