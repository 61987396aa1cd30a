/*
 * Starts the timer component on stored timer files with odd or missing contents and checks what it
 * makes of them. Each test writes timers.xml first and then calls startChecker(), because the
 * component has to find the file when it starts. The first test also saves and compares the file
 * text exactly, so its input is laid out just as the writer produces it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/DataFolder.h"
#include "engine/core/GameObject.h"
#include "game/core/MyNetworkTime.h"
#include "game/core/ParseObjects.h"
#include "game/persistence/SaveController.h"
#include "game/quests/TimerChecker.h"
#include "tests/game/persistence/FileText.h"
#include "tests/support/HeadlessFixture.h"

namespace {

namespace fs = std::filesystem;
using plat::DateTime;
using plat::DateTimeKind;
using plat::Guid;
using Veldrin::Timer::TimerChecker;

class QuestHostileFilesTest : public test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        MyNetworkTime::useForTests(DateTime(2026, 12, 18, 12, 0, 0, 0, DateTimeKind::Utc));
        SaveController::SetCurrentSlot(0);
    }
    // Runs one frame so that the component has started and its timers can be examined. Write the
    // file before calling this.
    TimerChecker* startChecker() {
        TimerChecker* made = eng::GameObject::Create("Timers")->AddComponent<TimerChecker>();
        frames(1);
        return made;
    }
    static fs::path timersFile() { return eng::DataFolder::persistentDataPath() / "data/timers.xml"; }
};

// Dates a clock gone wrong can write: they read as written, the timers count, and they write back
// unchanged. A file holding fewer slot lists gets the missing ones empty.
TEST_F(QuestHostileFilesTest, TimersWithDatesFarOffAndASlotListMissingReadAndWriteBack) {
    // The text is split where the missing slot lists belong: head ends after the single list, and
    // tail holds the closing tag and the three game-start ids.
    const std::string head =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<timers_collection xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n"
        "  <collection>\n"
        "    <ArrayOfTimerDataModel>\n"
        "      <TimerDataModel start_time=\"9999-12-31T23:59:59Z\" ticks=\"3\" "
        "guid=\"3f2504e0-4f89-11d3-9a0c-0305e82c3301\" />\n"
        "      <TimerDataModel start_time=\"1850-01-01T00:00:00\" ticks=\"7\" "
        "guid=\"0a1b2c3d-0000-4000-8000-00000000beef\" />\n"
        "    </ArrayOfTimerDataModel>\n";
    const std::string tail =
        "  </collection>\n"
        "  <game_start_timers>3f2504e0-4f89-11d3-9a0c-0305e82c3301</game_start_timers>\n"
        "  <game_start_timers>00000000-0000-0000-0000-000000000000</game_start_timers>\n"
        "  <game_start_timers>00000000-0000-0000-0000-000000000000</game_start_timers>\n"
        "</timers_collection>\n";
    test::writeFile(timersFile(), head + tail);

    TimerChecker* checker = startChecker();
    // One list was stored, yet there are three, one for each slot.
    ASSERT_EQ(checker->Timers->Timers->size(), 3u);
    const auto* future = checker->GetTimer(*Guid::parse("3f2504e0-4f89-11d3-9a0c-0305e82c3301"));
    const auto* past = checker->GetTimer(*Guid::parse("0a1b2c3d-0000-4000-8000-00000000beef"));
    ASSERT_TRUE(future && past);
    // The trailing Z makes this date UTC, while the 1850 date has no zone and stays Unspecified;
    // losing that difference would change the text written back.
    EXPECT_EQ(future->StartTime, DateTime(9999, 12, 31, 23, 59, 59, 0, DateTimeKind::Utc));
    EXPECT_EQ(past->StartTime, DateTime(1850, 1, 1, 0, 0, 0, 0, DateTimeKind::Unspecified));
    // Slot 0's stored game-start id is that of the year 9999 timer, so a start date in the future
    // does not stop it from counting as present.
    EXPECT_TRUE(checker->CheckInitStartTimer(0));
    // The timer was stored with 7 ticks, which is past the 6 asked for.
    EXPECT_EQ(checker->CheckTimer(past->Guid, 6), std::optional<bool>(true));

    SaveController::SetCurrentSlot(2);
    EXPECT_NE(checker->AddTimer(), Guid{}) << "the missing slot gets a list of its own";
    SaveController::SetCurrentSlot(0);
    (*checker->Timers->Timers)[2].clear();
    // The timer added to slot 2 has just been cleared, so the saved file should differ from the
    // input by two empty lists alone.
    checker->Save();
    EXPECT_EQ(test::readFile(timersFile()),
              head + "    <ArrayOfTimerDataModel />\n    <ArrayOfTimerDataModel />\n" + tail);
}

// A timer stored without its id reads with the zero id, which is also "no game-start timer": it
// must not pass for one, or quests would start before the game has.
TEST_F(QuestHostileFilesTest, ATimerWithoutItsIdIsNotTheGameStartTimer) {
    // The file gives neither a timer id nor any game-start ids, so a plain comparison of the two
    // would find zero equal to zero.
    test::writeFile(timersFile(),
                    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                    "<timers_collection><collection><ArrayOfTimerDataModel>"
                    "<TimerDataModel start_time=\"2026-12-18T12:00:00Z\" ticks=\"40\" />"
                    "</ArrayOfTimerDataModel></collection></timers_collection>\n");
    TimerChecker* checker = startChecker();
    // The timer itself is loaded, so the false below comes from its id and not from an empty list.
    ASSERT_EQ((*checker->Timers->Timers)[0].size(), 1u);
    EXPECT_FALSE(checker->CheckInitStartTimer(0));
}

}  // namespace
