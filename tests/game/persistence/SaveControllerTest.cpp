/*
 * Checks which save slot is current for each world type, how an older save file becomes a
 * SaveLoad, and what a slot cell shows of it. The tests write bytes to the paths SaveController
 * gives, read them back through LoadFromDisk or OlderSaveSlot::Read, and look at the preferences
 * and the log for side effects. QualityManager::isLow chooses the world type for the whole
 * process, so the fixture resets it after each test.
 */
#include "game/persistence/SaveController.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Prefs.h"
#include "game/core/QualityManager.h"
#include "game/persistence/OlderSaveSlot.h"
#include "game/player/PlayerStatistic.h"
#include "tests/game/persistence/FileText.h"
#include "tests/support/HandWrittenOlderSaves.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/ObjectGraphBytes.h"
#include "tests/support/OlderSaveBytes.h"

namespace {

using B = test::ObjectGraphBytes;

// The string is built from a range, not from a C string, so zero bytes in the binary save do not
// cut it short.
void writeBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    test::writeFile(path, std::string(bytes.begin(), bytes.end()));
}

class SaveControllerTest : public test::HeadlessTest {
protected:
    // isLow is static and would outlive the test: left true, it would make the next test read and
    // write the pixel slot instead of the normal one.
    void TearDown() override {
        QualityManager::isLow = false;
        test::HeadlessTest::TearDown();
    }
};

TEST_F(SaveControllerTest, EachWorldTypeKeepsItsOwnSlotInItsOwnPreference) {
    EXPECT_EQ(SaveController::CurrentSlot(), -1);
    EXPECT_EQ(SaveController::CurrentPixelSlot(), -1);

    SaveController::SetCurrentSlot(0);
    // The default of -1 differs from the slot just set, so a missing key cannot pass for slot 0.
    EXPECT_EQ(engine().prefs().getInt("CurrentSlot", -1), 0);
    EXPECT_FALSE(engine().prefs().hasKey("CurrentPixelSlot"));
    EXPECT_FALSE(engine().prefs().dirty()) << "a slot is flushed at once";

    // From here CurrentSlot and SetCurrentSlot work on the pixel slot; slot 0 of the normal world
    // must be untouched when the flag goes back.
    QualityManager::isLow = true;
    EXPECT_EQ(SaveController::CurrentSlot(), -1);
    SaveController::SetCurrentSlot(1);
    EXPECT_EQ(SaveController::CurrentSlot(), 1);
    QualityManager::isLow = false;
    EXPECT_EQ(SaveController::CurrentSlot(), 0);
    EXPECT_EQ(SaveController::CurrentNormalSlot(), 0);
    EXPECT_EQ(SaveController::CurrentPixelSlot(), 1);

    // A world type without a slot reads its preference again on every request.
    SaveController::ResetCache();
    // The preference is written behind the controller's back, so the remembered slot 0 has to be
    // dropped first or the 2 would not be seen.
    engine().prefs().setInt("CurrentSlot", 2);
    EXPECT_EQ(SaveController::CurrentSlot(), 2);
    restartEngine();
    EXPECT_EQ(SaveController::CurrentPixelSlot(), 1);
}

TEST_F(SaveControllerTest, ASlotOutsideTheThreeIsRefusedAndADamagedEntryReadsAsNoGame) {
    // Valid slots are 0 to 2 and -1 means no game, so 3 and -2 are the nearest values that must be
    // refused. A refusal leaves no key behind.
    SaveController::SetCurrentSlot(3);
    EXPECT_TRUE(log.contains("slot 3 refused"));
    SaveController::SetCurrentSlot(-2);
    EXPECT_TRUE(log.contains("slot -2 refused"));
    EXPECT_FALSE(engine().prefs().hasKey("CurrentSlot"));

    // The first and last values past the slots count as damaged too.
    for (int damaged : {3, -2}) {
        // Each round starts without a remembered slot, so the answer comes from the damaged entry
        // and not from the round before.
        SaveController::ResetCache();
        engine().prefs().setInt("CurrentSlot", damaged);
        EXPECT_EQ(SaveController::CurrentSlot(), -1) << damaged;
    }
    SaveController::ResetCache();
    engine().prefs().setInt("CurrentSlot", 9);
    // The rounds above logged lines of their own; clearing them makes the count below cover just
    // the two reads of 9.
    log.clear();
    EXPECT_EQ(SaveController::CurrentSlot(), -1);
    EXPECT_EQ(SaveController::CurrentSlot(), -1);
    EXPECT_EQ(log.lines().size(), 1u) << "one line, not one per read";
    EXPECT_TRUE(log.contains("CurrentSlot holds 9"));
    EXPECT_EQ(engine().prefs().getInt("CurrentSlot", 0), 9) << "the entry stays as it was";
    // A damaged entry does not block the slot for good: setting a valid one replaces it.
    SaveController::SetCurrentSlot(2);
    EXPECT_EQ(SaveController::CurrentSlot(), 2);
}

TEST_F(SaveControllerTest, PlayTimeComesFromTheStatisticsElseFromTheRecordsOwnTime) {
    test::OlderSaveFixture withStatistics;
    // The two times differ so that the result shows its source: 7260 is from the statistics, 100
    // would be from the record itself.
    withStatistics.time = 100;
    withStatistics.statisticTime = 7260;
    writeBytes(SaveController::GetPathData(0), test::olderSaveBytes(withStatistics));

    // statisticTime stays unset, which gives a file without a statistics object. The counters all
    // differ, so two swapped fields would show.
    test::OlderSaveFixture without;
    without.time = 5400;
    without.deads = 3;
    without.kills = 11;
    without.daysCount = 6;
    without.builds = 8;
    without.craftItem = 15;
    writeBytes(SaveController::GetPathData(2), test::olderSaveBytes(without));

    std::shared_ptr<SaveLoad> data;
    ASSERT_TRUE(SaveController::LoadFromDisk(0, data));
    EXPECT_EQ(data->GetStatisticTime(), 7260);

    ASSERT_TRUE(SaveController::LoadFromDisk(2, data));
    // This has to be checked before GetStatistic, which builds the statistics from the record's
    // own counters and stores them in it. Afterwards GetStatisticTime answers from that new
    // object.
    ASSERT_EQ(data->playerStatistic, nullptr);
    const auto statistic = data->GetStatistic();
    EXPECT_EQ(statistic->time, 5400);
    EXPECT_EQ(statistic->Deads, 3);
    EXPECT_EQ(statistic->Kills, 11);
    EXPECT_EQ(statistic->daysCount, 6);
    EXPECT_EQ(statistic->Builds, 8);
    EXPECT_EQ(statistic->CraftItem, 15);
    ASSERT_NE(data->playerStatistic, nullptr) << "the record keeps the statistics it made";
    EXPECT_EQ(data->GetStatisticTime(), 5400);

    // The pointer still holds the record of slot 2 here; a failed load must clear it. A missing
    // file is an ordinary empty slot and gets no log line.
    EXPECT_FALSE(SaveController::LoadFromDisk(1, data)) << "no file";
    EXPECT_EQ(data, nullptr);
    EXPECT_FALSE(log.contains("Save1.bin"));
}

// Files shaped unlike our own fixtures: members found by name whatever their order, extras
// ignored, a reused class layout and a reference to a later object followed.
TEST_F(SaveControllerTest, HandWrittenOlderFilesReadByMemberNameWhateverTheirShape) {
    namespace hw = test::handwritten;
    writeBytes(SaveController::GetPathData(0), hw::bytes(hw::kStatisticsByReusedLayout));
    writeBytes(SaveController::GetPathData(1), hw::bytes(hw::kUntypedWithoutStatistics));

    log.clear();
    std::shared_ptr<SaveLoad> data;
    ASSERT_TRUE(SaveController::LoadFromDisk(0, data));
    EXPECT_EQ(data->Deads, 3);
    EXPECT_EQ(data->GetStatisticTime(), 7260)
        << "the statistics the record points at, not the first of their class";
    // 7260 seconds are 2 hours (7200) and 1 minute (60), hence 02:01:00.
    EXPECT_EQ(OlderSaveSlot::Read(0).PlayTimeText(), "02:01:00");

    ASSERT_TRUE(SaveController::LoadFromDisk(1, data));
    EXPECT_EQ(data->playerStatistic, nullptr);
    // With no statistics in the file, the time, kills and days come from the record's own members.
    EXPECT_EQ(data->GetStatisticTime(), 5400);
    EXPECT_EQ(data->GetStatistic()->Kills, 4);
    EXPECT_EQ(data->GetStatistic()->daysCount, 6);
    EXPECT_TRUE(log.lines().empty());

    // Every cut of a hand-written file is no older save, with its line.
    const auto whole = hw::bytes(hw::kStatisticsByReusedLayout);
    // The cuts run from 0 bytes to one short of the whole, so each is a real prefix. Each must end
    // in a null result and one log line, never in a read past the end.
    for (std::size_t cut = 0; cut < whole.size(); ++cut) {
        log.clear();
        const std::vector<std::uint8_t> part(whole.begin(), whole.begin() + static_cast<long>(cut));
        EXPECT_EQ(SaveController::ByteArrayObjectTo(part), nullptr) << cut;
        EXPECT_EQ(log.lines().size(), 1u) << cut;
    }
}

TEST_F(SaveControllerTest, AnythingButASaveLoadIsNoOlderSaveWithOneLogLine) {
    test::OlderSaveFixture other;
    other.rootClass = "SaveWeather";
    test::OlderSaveFixture namespaced;
    namespaced.rootClass = "Old.Game+SaveLoad";
    namespaced.time = 42;
    // Besides its own check at the end, this valid file is the source of the truncated case and of
    // the oversized one.
    const auto good = test::olderSaveBytes(namespaced);

    B wrongStatistic;
    // Object 1 names itself as its statistics: the reference resolves, but to a SaveLoad, and
    // following it blindly would go in a circle.
    wrongStatistic.header(1).systemClass(1, "SaveLoad", {"playerStatistic"}).reference(1).end();
    // A string's node carries its text where an object carries its class name.
    B statisticAsText;
    // The text equals the expected class name on purpose, so a check that compares names without
    // looking at the kind of node would let it through.
    statisticAsText.header(1).systemClass(1, "SaveLoad", {"playerStatistic"}).string(2, "SavePlayerStatistic").end();
    // An unsigned time past the signed range.
    B hugeTime;
    // The bits of -1 read as an unsigned 64-bit number are 18446744073709551615, while the signed
    // maximum is 9223372036854775807.
    hugeTime.header(1)
        .classWithTypes(1, "SaveLoad", {B::prim("time", static_cast<B::Prim>(16))}, 2)
        .i64(-1)
        .end();
    B textTime;
    textTime.header(1).systemClass(1, "SaveLoad", {"time"}).string(2, "soon").end();
    B hugeCounter;
    // 2 to the power of 40 fits the 64-bit member in the file but not the counter it is meant for,
    // so it must be refused rather than cut down.
    hugeCounter.header(1).classWithTypes(1, "SaveLoad", {B::prim("Deads", B::Int64)}, 2).i64(1ll << 40).end();

    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"another root", test::olderSaveBytes(other), "SaveWeather, not a SaveLoad"},
        {"empty", {}, "empty stream"},
        {"truncated", std::vector<std::uint8_t>(good.begin(), good.begin() + 300), "truncated"},
        {"text", {'<', 'x', '/', '>'}, "no serialization header"},
        {"cyclic statistics", wrongStatistic.bytes, "not a SavePlayerStatistic"},
        {"statistics as a text", statisticAsText.bytes, "not a SavePlayerStatistic"},
        {"time past the signed range", hugeTime.bytes, "SaveLoad.time"},
        {"time as text", textTime.bytes, "SaveLoad.time"},
        {"counter out of range", hugeCounter.bytes, "SaveLoad.Deads"},
    };
    // All cases reuse slot 1, so each overwrites the file of the case before, and the log is
    // cleared after the write to count only the load.
    for (const Case& c : cases) {
        writeBytes(SaveController::GetPathData(1), c.bytes);
        log.clear();
        std::shared_ptr<SaveLoad> data;
        EXPECT_FALSE(SaveController::LoadFromDisk(1, data)) << c.name;
        EXPECT_EQ(data, nullptr);
        const auto lines = log.lines();
        ASSERT_EQ(lines.size(), 1u) << c.name;
        // The line has to name the file as well as the reason, so that a player's log tells which
        // slot is affected.
        EXPECT_NE(lines[0].text.find("Save1.bin: no older save"), std::string::npos) << lines[0].text;
        EXPECT_NE(lines[0].text.find(c.reason), std::string::npos) << c.name << ": " << lines[0].text;
    }
    // A file beyond any real record is not read at all.
    writeBytes(SaveController::GetPathData(0), good);
    // Growing the file keeps its valid beginning, so only the size can be the reason for the
    // refusal. The limit is 16777216 bytes, and this is one more.
    std::filesystem::resize_file(SaveController::GetPathData(0), SaveController::kMaxOlderFileBytes + 1);
    log.clear();
    std::shared_ptr<SaveLoad> data;
    EXPECT_FALSE(SaveController::LoadFromDisk(0, data));
    EXPECT_TRUE(log.contains("Save0.bin: no older save (16777217 bytes is beyond any record)"));

    EXPECT_TRUE(SaveController::ByteArrayObjectTo(good)) << "the namespace of the class does not matter";
    EXPECT_EQ(SaveController::ByteArrayObjectTo(good)->GetStatisticTime(), 42);
}

TEST_F(SaveControllerTest, TheOldCopyAndTheFileNames) {
    EXPECT_EQ(SaveController::GetSlotName(2), "Save2");
    EXPECT_EQ(SaveController::GetPathOldData(1).filename(), "Save1Old.bin");
    EXPECT_EQ(SaveController::GetPathPNG(0).filename(), "Save0_Screen.png");

    // IsOldDataExists takes no slot and looks at the current one, so slot 1 must be chosen before
    // its Old file can be found.
    SaveController::SetCurrentSlot(1);
    EXPECT_FALSE(SaveController::IsOldDataExists());
    test::OlderSaveFixture f;
    f.time = 77;
    writeBytes(SaveController::GetPathOldData(1), test::olderSaveBytes(f));
    EXPECT_TRUE(SaveController::IsOldDataExists());
    std::shared_ptr<SaveLoad> data;
    ASSERT_TRUE(SaveController::LoadFromDiskOld(1, data));
    // No Save1.bin was written here, so 77 can only come from the Old copy.
    EXPECT_EQ(data->GetStatisticTime(), 77);
}

TEST_F(SaveControllerTest, CloudFileNamesAreRememberedAndTheCloudHooksNeverCallBack) {
    EXPECT_EQ(SaveController::GetCloudFileName(2), "");
    SaveController::SetCloudFileName(2, "island-2");
    EXPECT_EQ(SaveController::GetCloudFileName(2), "island-2");
    // The name is flushed at once, as a slot is.
    EXPECT_FALSE(engine().prefs().dirty());

    int calls = 0;
    SaveController::SelectSlotToSave([&](std::string) { ++calls; });
    SaveController::SelectSlotToLoad([&](std::string) { ++calls; });
    SaveController::LoadFromCloud(0, [&](std::vector<std::uint8_t>) { ++calls; }, [&](std::string) { ++calls; });
    // Advancing the engine gives a callback that was queued instead of called directly the chance
    // to show up in the count.
    step(1.0f);
    EXPECT_EQ(calls, 0);
}

}  // namespace

namespace {

TEST(OlderSaveSlotTest, PlayTimeReadsAsDaysHoursMinutesSeconds) {
    // 3725 is 3600 + 120 + 5. A day part appears from 86400 seconds on, so 86399 is the last value
    // without one and 90000 is one day and one hour. The sign stands before the whole text.
    // INT64_MIN has no positive counterpart in 64 signed bits, so its magnitude cannot be had by
    // plain negation: 106751991167300 days leave 55808 seconds, which is 15:30:08.
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "00:00:00"},
        {3725, "01:02:05"},
        {90000, "1.01:00:00"},
        {86399, "23:59:59"},
        {-61, "-00:01:01"},
        {INT64_MIN, "-106751991167300.15:30:08"},
    };
    for (const auto& [seconds, text] : cases) {
        EXPECT_EQ(OlderSaveSlot::FormatPlayTime(seconds), text) << seconds;
    }
}

TEST_F(SaveControllerTest, ASlotCellShowsItsTimeAndANewGameAsksWhenAGameExists) {
    test::OlderSaveFixture f;
    f.statisticTime = 3725;
    writeBytes(SaveController::GetPathData(1), test::olderSaveBytes(f));

    const OlderSaveSlot filled = OlderSaveSlot::Read(1);
    EXPECT_TRUE(filled.HasSave());
    EXPECT_EQ(filled.PlayTimeText(), "01:02:05");
    EXPECT_FALSE(filled.IsNewGame());

    const OlderSaveSlot empty = OlderSaveSlot::Read(2);
    EXPECT_FALSE(empty.HasSave());
    EXPECT_EQ(empty.PlayTimeText(), "");
    // Slot 1 already has a file at this point, yet slot 2 still counts as a new game: what decides
    // is the current slot of the world type, which is not set yet.
    EXPECT_TRUE(empty.IsNewGame());

    // Once this world type has a game, a new one in any slot replaces it: ask first.
    SaveController::SetCurrentSlot(0);
    EXPECT_FALSE(OlderSaveSlot::Read(2).IsNewGame());
    QualityManager::isLow = true;
    EXPECT_TRUE(OlderSaveSlot::Read(2).IsNewGame()) << "the other world type has no game yet";
}

}  // namespace
