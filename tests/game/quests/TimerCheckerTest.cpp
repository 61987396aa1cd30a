/*
 * Drives the play-time timers on a headless engine: it adds timers, steps frames, switches save
 * slots and compares what the checker reports with what ends up in data/timers.xml. The fixtures
 * pin the network clock, because a new timer takes its start time from it. Timers belong to the
 * save slot being played, so most tests choose a slot before they add one. Tests that need a
 * particular file on disk write it before the checker starts. The last two tests run the checker
 * beside a region's save manager, where a new game, a load or the checker's own start must give
 * the slot its game-start timer.
 */
#include "game/quests/TimerChecker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/DataFolder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/core/MyNetworkTime.h"
#include "game/core/ParseObjects.h"
#include "game/persistence/SaveController.h"
#include "tests/game/persistence/FileText.h"
#include "tests/game/persistence/RegionFixture.h"
#include "tests/support/HeadlessFixture.h"

namespace {

namespace fs = std::filesystem;
using plat::DateTime;
using plat::DateTimeKind;
using plat::Guid;
using Veldrin::Timer::TimerChecker;

// A fixed instant lets a timer's StartTime be compared for equality, with no tolerance for the
// time the test takes.
const DateTime kNow(2026, 12, 18, 12, 0, 0, 0, DateTimeKind::Utc);

// A scene with a started timer checker, playing slot 0.
class TimerCheckerTest : public test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        MyNetworkTime::useForTests(kNow);
        // AddTimer() needs a slot being played; with slot -1 it hands back an empty Guid.
        SaveController::SetCurrentSlot(0);
    }

    // Runs one frame after adding the component, so work that waits for the first frame is done
    // too. A test's own timers.xml must be written before this call.
    TimerChecker* startChecker() {
        eng::GameObject* object = eng::GameObject::Create("Timers");
        TimerChecker* made = object->AddComponent<TimerChecker>();
        frames(1);
        return made;
    }

    static fs::path timersFile() { return eng::DataFolder::persistentDataPath() / "data/timers.xml"; }
};

TEST_F(TimerCheckerTest, ATimerHasPassedItsLimitOnlyOnceItCountedBeyondIt) {
    TimerChecker* checker = startChecker();
    const Guid id = checker->AddTimer();
    ASSERT_FALSE(id.isEmpty());
    EXPECT_EQ(checker->GetTimer(id)->StartTime, MyNetworkTime::Instance().GetTimeUTC());

    // Reaching the limit is not passing it: at 600 of 600 CheckTimer() is false and LeftTime() is
    // 0. At 601 it is true and LeftTime() is -1, so the time left is not held at zero.
    const struct {
        float ticks;
        bool passed;
    } cases[] = {{0, false}, {599, false}, {600, false}, {601, true}};
    for (const auto& c : cases) {
        checker->GetTimer(id)->Ticks = c.ticks;
        EXPECT_EQ(checker->CheckTimer(id, 600), c.passed) << c.ticks;
        EXPECT_EQ(checker->LeftTime(id, 600), 600 - c.ticks);
        EXPECT_EQ(checker->ProceedTimer(id), c.ticks);
    }
    checker->ZeroTimer(id);
    EXPECT_EQ(checker->ProceedTimer(id), 0);

    // An id no timer has: no answer, the whole time left, nothing run.
    const Guid unknown = Guid::newGuid();
    EXPECT_EQ(checker->CheckTimer(unknown, 600), std::nullopt);
    EXPECT_EQ(checker->LeftTime(unknown, 600), 600);
    // A missing timer and one that has just been zeroed both give 0 here. Only CheckTimer()
    // without a value or GetTimer() with null tells that the id is unknown.
    EXPECT_EQ(checker->ProceedTimer(unknown), 0);
    EXPECT_EQ(checker->GetTimer(unknown), nullptr);

    // Removing an id that no timer has must be harmless; removing the real one makes its id answer
    // like an unknown one.
    checker->RemoveTimer(unknown);
    checker->RemoveTimer(id);
    EXPECT_EQ(checker->CheckTimer(id, 600), std::nullopt);
}

TEST_F(TimerCheckerTest, CountsRealSecondsForTheCurrentSlotOnly) {
    TimerChecker* checker = startChecker();
    const Guid first = checker->AddTimer();
    eng::Time::setTimeScale(0);  // a menu stops the game's clock, not play time
    // Ticks grow by whole seconds, so 3.01 seconds count as 3. The extra hundredth leaves room for
    // the summed frame times to cross the third second.
    step(3.01f);
    EXPECT_EQ(checker->ProceedTimer(first), 3);

    SaveController::SetCurrentSlot(1);
    const Guid second = checker->AddTimer();
    step(2);
    EXPECT_EQ(checker->ProceedTimer(second), 2);
    SaveController::SetCurrentSlot(0);
    EXPECT_EQ(checker->ProceedTimer(first), 3);  // frozen while slot 1 was played
    // Lookups see the current slot's timers only, so slot 1's id is unknown here although its
    // timer was never removed.
    EXPECT_EQ(checker->GetTimer(second), nullptr);

    // Slot -1 means that no slot is played: these two seconds count for no timer, which is why the
    // first one still reads 3 afterwards.
    SaveController::SetCurrentSlot(-1);
    step(2);
    EXPECT_EQ(checker->AddTimer(), Guid());
    EXPECT_TRUE(log.contains("no save slot is being played"));
    SaveController::SetCurrentSlot(0);
    EXPECT_EQ(checker->ProceedTimer(first), 3);
    // The scale is set through a static, so it is put back to 1 before the test ends.
    eng::Time::setTimeScale(1);
}

TEST_F(TimerCheckerTest, AFreshInstallHasNoGameStartTimerAndAddingOneTwiceKeepsOneRestarted) {
    TimerChecker* checker = startChecker();
    // The initial file: an empty collection.
    EXPECT_EQ(test::readFile(timersFile()),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<timers_collection xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
              "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" />\n");
    EXPECT_FALSE(checker->CheckInitStartTimer(0));

    checker->AddGameStartTimer();
    EXPECT_TRUE(checker->CheckInitStartTimer(0));
    // GamestartTimers is indexed by slot and holds the id of an ordinary timer in that slot's
    // list, so GetTimer() finds it like the others.
    const Guid started = checker->Timers->GamestartTimers[0];
    // Fifty ticks make the restart visible: the timer that replaces this one must read 0.
    checker->GetTimer(started)->Ticks = 50;

    checker->AddGameStartTimer();
    const Guid again = checker->Timers->GamestartTimers[0];
    EXPECT_NE(again, started);
    // Adding again must take the old timer out of the list, or the slot would go on counting two.
    ASSERT_EQ((*checker->Timers->Timers)[0].size(), 1u);
    EXPECT_EQ(checker->ProceedTimer(again), 0);

    SaveController::SetCurrentSlot(2);
    EXPECT_FALSE(checker->CheckInitStartTimer(2));
    SaveController::SetCurrentSlot(0);
    // The general RemoveTimer() is enough to leave the slot without a game-start timer; no
    // separate call is needed.
    checker->RemoveTimer(again);
    EXPECT_FALSE(checker->CheckInitStartTimer(0));
}

TEST_F(TimerCheckerTest, AHandWrittenFileReadsAndWritesBackByteForByte) {
    // There is one timer list for each of the three slots, then one game-start id for each. The
    // round trip holds only for text in the writer's own form: two-space indents, 600 without a
    // decimal point, a fraction without trailing zeros and an empty list as a self-closed tag.
    const std::string text =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<timers_collection xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n"
        "  <collection>\n"
        "    <ArrayOfTimerDataModel>\n"
        "      <TimerDataModel start_time=\"2026-12-18T12:00:00Z\" ticks=\"12.5\" "
        "guid=\"3f2504e0-4f89-11d3-9a0c-0305e82c3301\" />\n"
        "      <TimerDataModel start_time=\"2026-12-19T00:30:15.25Z\" ticks=\"600\" "
        "guid=\"0a1b2c3d-0000-4000-8000-00000000beef\" />\n"
        "    </ArrayOfTimerDataModel>\n"
        "    <ArrayOfTimerDataModel />\n"
        "    <ArrayOfTimerDataModel />\n"
        "  </collection>\n"
        "  <game_start_timers>3f2504e0-4f89-11d3-9a0c-0305e82c3301</game_start_timers>\n"
        "  <game_start_timers>00000000-0000-0000-0000-000000000000</game_start_timers>\n"
        "  <game_start_timers>00000000-0000-0000-0000-000000000000</game_start_timers>\n"
        "</timers_collection>\n";
    test::writeFile(timersFile(), text);

    TimerChecker* checker = startChecker();
    const Guid start = *Guid::parse("3f2504e0-4f89-11d3-9a0c-0305e82c3301");
    EXPECT_TRUE(checker->CheckInitStartTimer(0));
    EXPECT_EQ(checker->ProceedTimer(start), 12.5f);
    const auto* second = checker->GetTimer(*Guid::parse("0a1b2c3d-0000-4000-8000-00000000beef"));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Ticks, 600);
    // The file's 15.25 seconds become 15 seconds and 250 milliseconds, and must be written back as
    // .25.
    EXPECT_EQ(second->StartTime, DateTime(2026, 12, 19, 0, 30, 15, 250, DateTimeKind::Utc));

    checker->Save();
    EXPECT_EQ(test::readFile(timersFile()), text);
}

TEST_F(TimerCheckerTest, AFileThatDoesNotReadIsSetAsideAndTheTimersStartEmpty) {
    // This text fails in two ways: the tick count is not a number, and the outer elements are
    // never closed.
    test::writeFile(timersFile(),
                    "<timers_collection><collection><ArrayOfTimerDataModel>"
                    "<TimerDataModel ticks=\"many\" /></ArrayOfTimerDataModel>");
    TimerChecker* checker = startChecker();
    EXPECT_TRUE(log.contains("timers.xml is set aside"));
    EXPECT_TRUE(log.contains("data/timers.xml did not read; the play-time timers start empty"));
    bool setAside = false;
    for (const auto& entry : fs::directory_iterator(timersFile().parent_path())) {
        // Only the start of the name is checked, and one match among the folder's files is enough.
        setAside |= entry.path().filename().string().starts_with("timersCorrupt");
    }
    EXPECT_TRUE(setAside);

    ASSERT_NE(checker->Timers, nullptr);
    // The three slot lists must exist even after a failed read, since AddTimer() below puts its
    // timer into slot 0's list.
    EXPECT_EQ(checker->Timers->Timers->size(), 3u);
    EXPECT_FALSE(checker->CheckInitStartTimer(0));
    const Guid id = checker->AddTimer();
    checker->Save();
    // Setting an empty pointer drops the collection held in memory, so the next call has to bring
    // it back with the timer that Save() wrote.
    ParseObjects::instance().TimerCollection({});
    EXPECT_NE(ParseObjects::instance().TimerCollection(), nullptr);
    EXPECT_EQ((*ParseObjects::instance().TimerCollection()->Timers)[0].at(0).Guid, id);
}

TEST_F(TimerCheckerTest, PauseAndQuitSaveAndQuitStopsTheCounting) {
    TimerChecker* checker = startChecker();
    const Guid id = checker->AddTimer();
    step(2.01f);
    // A pause saves but does not stop the counting: the next second still brings the timer from 2
    // to 3.
    engine().notifyPause(true);
    EXPECT_NE(test::readFile(timersFile()).find("ticks=\"2\""), std::string::npos);

    step(1);
    // Quitting saves and also ends the counting, so the two seconds stepped afterwards leave the
    // timer at 3.
    engine().notifyQuit();
    EXPECT_NE(test::readFile(timersFile()).find("ticks=\"3\""), std::string::npos);
    step(2);
    EXPECT_EQ(checker->ProceedTimer(id), 3);
}

// A region with its save manager and a timer checker.
class TimerCheckerGameTest : public test::RegionTest {
protected:
    void SetUp() override {
        RegionTest::SetUp();
        MyNetworkTime::useForTests(kNow);
    }
};

TEST_F(TimerCheckerGameTest, ANewGameAndALoadWithoutOneMakeTheSlotsGameStartTimer) {
    eng::GameObject* object = eng::GameObject::Create("Timers", region);
    TimerChecker* checker = object->AddComponent<TimerChecker>();
    // No frame has run since the component was added, so the checker must be usable by the new
    // game straight away.
    manager->NewGame(1);
    EXPECT_EQ(SaveController::CurrentSlot(), 1);
    EXPECT_TRUE(checker->CheckInitStartTimer(1));

    // Without this timer the slot stands as one that never had it, and the load has to make a new
    // one.
    checker->RemoveTimer(checker->Timers->GamestartTimers[1]);
    manager->LoadGame(false);
    EXPECT_TRUE(checker->CheckInitStartTimer(1));
    const Guid kept = checker->Timers->GamestartTimers[1];
    manager->LoadGame(false);
    EXPECT_EQ(checker->Timers->GamestartTimers[1], kept);  // a load keeps the one the slot has
}

TEST_F(TimerCheckerGameTest, ACheckerStartingInARunningGameGivesItsSlotAGameStartTimer) {
    SaveController::SetCurrentSlot(2);
    // The game is loaded before a checker exists, so the load cannot make the timer; the checker's
    // own start must do it.
    manager->LoadGame(false);
    eng::GameObject* object = eng::GameObject::Create("Timers", region);
    TimerChecker* checker = object->AddComponent<TimerChecker>();
    frames(1);
    EXPECT_TRUE(checker->CheckInitStartTimer(2));
}

}  // namespace
