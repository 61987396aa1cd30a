// The repair that a start makes after a kill or damage can itself be cut short by a kill: a child
// process loads a folder that needs putting right and is killed with SIGKILL at random moments; the
// next start must still give one whole save.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/AtomicWrite.h"
#include "engine/core/DataFolder.h"
#include "game/persistence/BalanceDataCollection.h"
#include "game/persistence/LoadSaveHelper.h"
#include "game/persistence/SaveGeneration.h"
#include "tests/game/persistence/FileText.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/SoakCount.h"

namespace {

namespace fs = std::filesystem;
using Veldrin::Encipher;
using Veldrin::LoadSaveHelper;
using Veldrin::SaveGeneration;
using Veldrin::Save::BalanceDataCollection;

const int kKills = test::soakCount(60, 20);
const std::vector<std::string> kRecords = {"data/a", "data/b", "data/c", "data/d"};

class RecoveryKillTest : public test::HeadlessTest {
protected:
    static void saveAll(float value) {
        SaveGeneration generation;
        for (const std::string& rel : kRecords) {
            BalanceDataCollection b;
            b.Golds = value;
            LoadSaveHelper::SaveWithBackup(rel, b, "balance", Encipher::Yes);
        }
    }
    std::vector<float> loadAll() {
        restartEngine();
        std::vector<float> values;
        for (const std::string& rel : kRecords) {
            auto b = LoadSaveHelper::LoadExisting<BalanceDataCollection>(rel, Encipher::Yes);
            values.push_back(b ? b->Golds : -1.0f);
        }
        return values;
    }

    // `prepare` leaves a folder that a start must put right to give `expected` for every record. A
    // child starts on it and is killed at a random moment of that repair; a start after it must give
    // `expected` all the same, and a start after that one finds nothing left to do.
    void killDuringRepair(const std::function<void()>& prepare, float expected) {
        auto fresh = [&] {
            fs::remove_all(eng::DataFolder::persistentDataPath());
            restartEngine();
            prepare();
        };
        fresh();
        auto begin = std::chrono::steady_clock::now();
        ASSERT_EQ(loadAll(), std::vector<float>(kRecords.size(), expected));
        const long repairTime =
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - begin).count();
        std::mt19937 random(kSeed);
        std::uniform_int_distribution<long> delay(0, std::max<long>(2 * repairTime, 200));
        int cutShort = 0;  // kills that left the repair, or some of it, to the next start
        for (int kill = 0; kill < kKills; ++kill) {
            SCOPED_TRACE("kill " + std::to_string(kill));
            fresh();
            restartEngine();  // the child starts from nothing remembered, as a new process does
            // Odd kills land right after the child's n-th file or folder sync, so every step of the
            // repair is cut at least once whatever the machine's speed; even kills at a random moment.
            const int syncPoint = kill % 2 == 1 ? kill / 2 + 1 : 0;
            int reached[2];
            ASSERT_EQ(::pipe(reached), 0);
            pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                ::close(reached[0]);
                eng::Log::setQuiet(true);
                int syncs = 0;
                const char mark = 1;
                if (syncPoint > 0) {
                    eng::setSyncObserverForTests([&](eng::SyncKind, const fs::path&) {
                        if (++syncs == syncPoint) {
                            (void)!::write(reached[1], &mark, 1);
                            ::pause();
                        }
                    });
                }
                loadAll();
                (void)!::write(reached[1], &mark, 1);
                ::pause();  // the repair is done: wait for the kill
            }
            ::close(reached[1]);
            if (syncPoint > 0) {
                char mark = 0;
                EXPECT_EQ(::read(reached[0], &mark, 1), 1) << "the child ended before its sync point";
            } else {
                std::this_thread::sleep_for(std::chrono::microseconds(kill == 0 ? 0 : delay(random)));
            }
            ::kill(child, SIGKILL);
            ::close(reached[0]);
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            log.clear();
            ASSERT_EQ(loadAll(), std::vector<float>(kRecords.size(), expected));
            cutShort += log.contains("put back") || log.contains("finished the interrupted");
            log.clear();
            ASSERT_EQ(loadAll(), std::vector<float>(kRecords.size(), expected));
            EXPECT_FALSE(log.contains("put back")) << "a second start still put a save back";
            EXPECT_FALSE(log.contains("finished the interrupted")) << "a second start still rolled forward";
        }
        EXPECT_GT(cutShort, 0) << "no kill landed before the repair was done";
    }
};

TEST_F(RecoveryKillTest, AKillWhileADamagedSaveIsPutBackLeavesTheSaveBefore) {
    killDuringRepair(
        [] {
            saveAll(1);
            saveAll(2);
            test::writeFile(LoadSaveHelper::currentFile("data/c"), "damaged\n");
        },
        1);
}

TEST_F(RecoveryKillTest, AKillWhileAnInterruptedSaveIsFinishedLeavesThatSave) {
    killDuringRepair(
        [] {
            saveAll(1);
            saveAll(2);
            // Committed, then stopped after the first record's two renames: three rotations remain.
            SaveGeneration::stopCommitsAfterForTests(3);
            saveAll(3);
            SaveGeneration::stopCommitsAfterForTests(std::nullopt);
        },
        3);
}

}  // namespace
