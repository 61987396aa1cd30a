// A child process saves a changing player through MyPlayer::SaveAll in a loop and is killed with
// SIGKILL at random moments; after every kill a fresh load must give one whole save.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>

#include "engine/core/DataFolder.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "game/core/SceneCollection.h"
#include "game/persistence/SaveChest.h"
#include "game/persistence/SaveGeneration.h"
#include "game/persistence/SaveItems.h"
#include "game/persistence/SavePlayerPosition.h"
#include "game/persistence/SavePlayerStatistic.h"
#include "game/persistence/SaveTemp.h"
#include "game/player/UserControlPerson.h"
#include "game/world/SceneIsland.h"
#include "tests/game/player/PlayerFixture.h"
#include "tests/support/KillMidSave.h"
#include "tests/support/SoakCount.h"

namespace {

namespace fs = std::filesystem;

const int kKills = test::soakCount(200, 50);
constexpr int kStacks = 6;  // of kStackSize wood, split between the bag and a chest
constexpr int kStackSize = 10;
constexpr int kChest = 1;

// What one save holds, as read back from the records.
struct Loaded {
    int bagWood = 0;
    int chestWood = 0;
    long statisticTime = -1;
    float dieX = -1;
    float positionX = -1;
};

class SaveAllKillTest : public test::PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        engine().scenes().CreateScene("Island_1");
        eng::GameObject* root = eng::GameObject::Create("Island");
        root->SetActive(false);
        SceneIsland* island = root->AddComponent<SceneIsland>();
        island->Region = "Island_1";
        root->SetActive(true);  // the root makes the avatar as it wakes
        avatar = island->player.get();
        woodId = ParseObjects::instance().items()->GetIdByName("Wood");
    }

    // Save number `n`: stacks moved between the chest and the bag, and the counter in three records.
    void makeSave(int n) {
        MyPlayer& p = player();
        const int inBag = n % (kStacks + 1);
        p.DeleteItems();
        for (int i = 0; i < inBag; ++i) {
            ItemStack stack = std::make_shared<PlayerItemsTemplate>();
            stack->itemInfo = ParseObjects::instance().items()->GetTemplate(woodId);
            stack->itemObjectId = i + 1;
            stack->itemCount = kStackSize;
            p.items.Items.push_back(stack);
        }
        auto box = std::make_shared<DropBox>();
        box->id = kChest;
        for (int i = inBag; i < kStacks; ++i) {
            auto stack = std::make_shared<SavePlayerItems>();
            stack->itemTemplateId = woodId;
            stack->itemCount = kStackSize;
            box->items.push_back(stack);
        }
        p.playerChest.boxs->Clear();
        p.playerChest.boxs->Add(kChest, box);
        p.statistic->time = n;
        p.diePosition = {static_cast<float>(n), 0, 0};
        avatar->transform()->setPosition({static_cast<float>(n), 0, 0});
    }

    // A new process reading the slot: nothing of the store's or the registry's memory survives.
    Loaded load() {
        Veldrin::SaveGeneration::reset();
        ParseObjects::Reset();
        ParseObjects& registry = ParseObjects::instance();
        Loaded out;
        if (auto items = registry.ItemsSave()) {
            for (const auto& stack : items->Items) {
                out.bagWood += stack->itemInfo && stack->itemInfo->itemId == woodId ? stack->itemCount : 0;
            }
        }
        if (auto chests = registry.Chests(); chests && chests->boxes) {
            for (const auto& [id, box] : *chests->boxes) {
                for (const auto& stack : box->items) {
                    out.chestWood += stack->itemTemplateId == woodId ? stack->itemCount : 0;
                }
            }
        }
        if (auto statistic = registry.PlayerStatistic()) {
            out.statisticTime = statistic->time;
        }
        out.dieX = registry.Temp()->diePosition.x;
        out.positionX = registry.PlayerPosition()->playerPosition.x;
        return out;
    }

    eng::GameObject* avatar = nullptr;
    int woodId = 0;
};

TEST_F(SaveAllKillTest, AKilledSaveLoadsOneWholeSave) {
    makeSave(1);
    player().SaveAll();
    // The kills land anywhere in a save, after zero to two whole saves of the child.
    auto begin = std::chrono::steady_clock::now();
    player().SaveAll();
    const auto saveTime =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - begin);
    std::mt19937 random(kSeed);

    int last = 1;
    int advanced = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill) + " after save " + std::to_string(last));
        test::killMidSave(random, saveTime, last, [&](int n) {
            makeSave(n);
            player().SaveAll();
        });
        if (HasFatalFailure()) {
            return;
        }

        const Loaded got = load();
        const int n = static_cast<int>(got.statisticTime);
        ASSERT_GE(n, last) << "an older save than the last one loaded";
        EXPECT_EQ(got.dieX, static_cast<float>(n)) << "the temp record is of another save";
        EXPECT_EQ(got.positionX, static_cast<float>(n)) << "the position record is of another save";
        EXPECT_EQ(got.bagWood, n % (kStacks + 1) * kStackSize) << "the inventory record is of another save";
        ASSERT_EQ(got.bagWood + got.chestWood, kStacks * kStackSize) << "wood duplicated or lost";
        advanced += n > last ? 1 : 0;
        last = n;
    }
    EXPECT_GT(advanced, kKills / 4) << "the child hardly ever saved before it was killed";
    for (const auto& entry : fs::directory_iterator(eng::DataFolder::persistentDataPath() / "data")) {
        EXPECT_EQ(entry.path().filename().string().find("Corrupt"), std::string::npos)
            << "a kill is no damage: " << entry.path();
    }
}

}  // namespace
