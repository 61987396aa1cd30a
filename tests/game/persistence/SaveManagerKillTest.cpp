// A child process plays a game and starts new ones through the region's save manager in a loop and is
// killed with SIGKILL at random moments; after every kill a fresh load must give one whole game: the
// old game with its base in another region, or the new game with every region emptied.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "game/persistence/LoadSaveHelper.h"
#include "game/persistence/SaveBuildings.h"
#include "game/persistence/SaveController.h"
#include "game/persistence/SaveGeneration.h"
#include "game/persistence/SavePlayerStatistic.h"
#include "tests/game/persistence/RegionFixture.h"

namespace {

using Veldrin::Save::SaveBuildings;

constexpr int kKills = 100;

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
    std::uniform_int_distribution<long> delay(0, std::max<long>(twoSaves.count(), 1000));
    std::uniform_int_distribution<int> savesFirst(0, 2);

    int last = 3;
    int oldGames = 0, newGames = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill) + " after save " + std::to_string(last));
        int progress[2];
        ASSERT_EQ(::pipe(progress), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(progress[0]);
            eng::Log::setQuiet(true);
            for (int n = last + 1;; ++n) {
                makeSave(n);
                const char done = 1;
                (void)!::write(progress[1], &done, 1);
            }
        }
        ::close(progress[1]);
        bool saving = true;
        for (int wait = savesFirst(random); wait > 0 && saving; --wait) {
            char done = 0;
            saving = ::read(progress[0], &done, 1) == 1;
        }
        EXPECT_TRUE(saving) << "the child ended before saving";
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ::kill(child, SIGKILL);
        ::close(progress[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended on its own";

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
