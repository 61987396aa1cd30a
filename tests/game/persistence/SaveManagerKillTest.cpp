// A child process plays a game and starts new ones through the region's save manager in a loop and is
// killed with SIGKILL at random moments; after every kill a fresh load must give one whole game: the
// old game with its base in another region, or the new game with every region emptied.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <random>
#include <string>

#include "game/persistence/LoadSaveHelper.h"
#include "game/persistence/SaveBuildings.h"
#include "game/persistence/SaveController.h"
#include "game/persistence/SaveGeneration.h"
#include "game/persistence/SavePlayerStatistic.h"
#include "tests/game/persistence/RegionFixture.h"
#include "tests/support/KillMidSave.h"
#include "tests/support/SoakCount.h"

namespace {

using Veldrin::Save::SaveBuildings;

const int kKills = test::soakCount(100, 30);

struct Loaded {
    long time = -1;        // the old game's save number; 0 in a new game
    float positionX = -1;  // the avatar's saved x
    int otherBase = -1;    // pieces standing in "Island_2"
};

class SaveManagerKillTest : public test::RegionTest {
protected:
    // Save number n: odd ones play the old game on (a base in another region, the avatar at x = n),
    // even ones start a new game over it.
    void makeSave(int n) {
        if (n % 2 == 0) {
            manager->NewGame(0);
            return;
        }
        SaveBuildings base;
        auto piece = std::make_shared<Veldrin::Building::BuildingTemplate>();
        piece->buildingUniqueId = n;
        base.buildings.Add(n, piece);
        Veldrin::SaveGeneration generation;
        SaveBuildings::SaveForRegion("Island_2", base);
        MyPlayer::instance().statistic->time = n;
        moveTo(static_cast<float>(n));
        manager->SaveGame();
    }

    // A new process reading the slot.
    Loaded load() {
        Veldrin::SaveGeneration::reset();
        ParseObjects::Reset();
        ParseObjects& registry = ParseObjects::instance();
        Loaded out;
        if (auto statistic = registry.PlayerStatistic()) {
            out.time = statistic->time;
        }
        out.positionX = registry.PlayerPosition()->playerPosition.x;
        if (auto base = Veldrin::LoadSaveHelper::LoadExisting<SaveBuildings>(
                SaveBuildings::PathFor("Island_2"), Veldrin::Encipher::Yes)) {
            out.otherBase = base->buildings.Count();
        }
        return out;
    }
};

TEST_F(SaveManagerKillTest, AKilledSaveOrNewGameLoadsOneWholeGame) {
    SaveController::SetCurrentSlot(0);
    manager->NewGame(0);
    makeSave(1);
    const auto begin = std::chrono::steady_clock::now();
    makeSave(2);
    makeSave(3);
    const auto twoSaves =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - begin);
    std::mt19937 random(kSeed);

    int last = 3;
    int oldGames = 0, newGames = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill) + " after save " + std::to_string(last));
        test::killMidSave(random, twoSaves, last, [&](int n) { makeSave(n); });
        if (HasFatalFailure()) {
            return;
        }

        const Loaded got = load();
        if (got.time > 0) {
            ++oldGames;
            EXPECT_EQ(got.positionX, static_cast<float>(got.time)) << "the position is of another save";
            EXPECT_EQ(got.otherBase, 1) << "the old game lost its base";
            last = static_cast<int>(got.time);
        } else {
            ++newGames;
            EXPECT_EQ(got.time, 0) << "no statistics";
            EXPECT_EQ(got.positionX, kSpawn.x) << "a new game not at the spawn point";
            EXPECT_EQ(got.otherBase, 0) << "a new game kept the old game's base";
        }
        // The parent goes on from the slot as loaded.
        SaveController::SetCurrentSlot(0);
        manager->LoadGame(false);
    }
    EXPECT_GT(oldGames, kKills / 10);
    EXPECT_GT(newGames, kKills / 10);
}

}  // namespace
