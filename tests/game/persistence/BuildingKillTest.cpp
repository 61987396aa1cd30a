// A child process places one floor piece after another and saves after each; it is killed with SIGKILL
// at random moments of a save. After every kill a fresh load must hold each piece either as placed or
// as the item still in the bag: never both, never neither.

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>

#include "engine/core/GameObject.h"
#include "game/persistence/SaveBuildings.h"
#include "game/persistence/SaveGeneration.h"
#include "game/persistence/SaveItems.h"
#include "game/persistence/SavePlayerStatistic.h"
#include "game/player/PlayerSound.h"
#include "game/player/PlayerStatistic.h"
#include "game/world/SceneIsland.h"
#include "tests/game/player/PlayerFixture.h"
#include "tests/support/KillMidSave.h"
#include "tests/support/SoakCount.h"

namespace {

const int kKills = test::soakCount(60, 20);
constexpr int kFloors = 400;
// The kills stop while this many floors are still in the bag: a child that saves faster than the first
// two saves took would otherwise run out of floors and place nothing.
constexpr int kReserve = 100;
constexpr int kWoodFloor = 802;

struct Loaded {
    long saveNumber = -1;
    int placed = 0;
    int inBag = 0;
};

class BuildingKillTest : public test::PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        engine().scenes().CreateScene("Island_1");
        eng::GameObject* root = eng::GameObject::Create("Island");
        root->SetActive(false);
        root->AddComponent<SceneIsland>()->Region = "Island_1";
        root->SetActive(true);
        // The avatar's build sound would be the child's only call into the sound device, whose
        // mixer threads are gone after the fork: a lock they held, or a mix they were to finish,
        // is then waited for for ever.
        eng::DestroyImmediate(PlayerSound::instance());
    }

    // Save number n holds n floors placed.
    static void placeAndSave(int n) {
        player().statistic->time = n;
        player().BuildingSpawn(kWoodFloor, -1, {static_cast<float>(n), 40, 0}, 0);
        player().SaveAll();
    }

    // A new process reading the slot, and the parent going on from it.
    static Loaded load() {
        Veldrin::SaveGeneration::reset();
        ParseObjects::Reset();
        ParseObjects& registry = ParseObjects::instance();
        Loaded out;
        if (auto statistic = registry.PlayerStatistic()) {
            out.saveNumber = statistic->time;
        }
        out.placed = registry.Buildings()->buildings.Count();
        for (const auto& stack : registry.ItemsSave()->Items) {
            out.inBag += stack->itemInfo && stack->itemInfo->itemId == kWoodFloor ? stack->itemCount : 0;
        }
        MyPlayer::NewGame();
        player().Load();
        return out;
    }
};

TEST_F(BuildingKillTest, APieceIsEitherSavedOrStillInTheBag) {
    player().AddItemSilently("WoodFloor", kFloors);
    player().statistic->time = 0;
    player().SaveAll();
    const auto begin = std::chrono::steady_clock::now();
    placeAndSave(1);
    placeAndSave(2);
    const auto twoSaves =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - begin);
    ASSERT_EQ(load().placed, 2);
    std::mt19937 random(kSeed);

    int last = 2;
    int advanced = 0;
    int kill = 0;
    for (; kill < kKills && last < kFloors - kReserve; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill) + " after save " + std::to_string(last));
        test::killMidSave(random, twoSaves, last, [](int n) { placeAndSave(n); });
        if (HasFatalFailure()) {
            return;
        }
        const Loaded got = load();
        ASSERT_GE(got.saveNumber, last);
        EXPECT_EQ(got.placed, got.saveNumber) << "the buildings are of another save";
        ASSERT_EQ(got.placed + got.inBag, kFloors) << "a piece both placed and in the bag, or neither";
        advanced += got.saveNumber > last ? 1 : 0;
        last = static_cast<int>(got.saveNumber);
    }
    EXPECT_GT(advanced, kill / 4) << "the child hardly ever saved before it was killed";
}

}  // namespace
