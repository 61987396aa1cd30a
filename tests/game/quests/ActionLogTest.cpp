/*
 * Takes the quest action log through its XML file: a test writes a file or reports records, then
 * compares what is in memory and the bytes that come back on disk. Reading and saving go through
 * the getter and setter of the registry, ParseObjects, while AtomicActionChecker puts live records
 * into the list of the slot SaveController has current. The text builders supply both input and
 * expected output, so their spacing is part of the format under test. The later tests save the
 * same log piece by piece and restart the engine to see what a new process reads.
 */
#include "game/quests/AtomicActionsLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/core/ParseObjects.h"
#include "game/persistence/SaveController.h"
#include "game/persistence/SaveGeneration.h"
#include "game/quests/ActionEntityWhatDino.h"
#include "game/quests/ActionEntityWhatItem.h"
#include "game/quests/AtomicAccustom.h"
#include "game/quests/AtomicActionChecker.h"
#include "game/quests/AtomicButton.h"
#include "game/quests/AtomicGet.h"
#include "game/quests/AtomicResurrect.h"
#include "game/quests/AtomicTime.h"
#include "tests/game/quests/QuestFileFixture.h"

using namespace Veldrin::Incendent;

namespace {

namespace fs = std::filesystem;
using Records = std::vector<std::shared_ptr<AtomicAction>>;

// Tests that need a file of their own write it before they first ask for the log, since that
// request is what reads it.
class ActionLogTest : public test::QuestFileTest {
protected:
    // In the single-file form this holds all the records; once later saves add parts, it keeps the
    // first stretch of them.
    static fs::path file() { return dataFile("atomicActionsLog"); }
    static std::shared_ptr<AtomicActionsLog> registryLog() { return ParseObjects::instance().ActionsLog(); }
    // Keeps the order of the records, so comparing the names checks the sequence as well as the
    // kinds.
    static std::vector<std::string> kinds(const Records& records) {
        std::vector<std::string> names;
        for (const auto& record : records) {
            names.push_back(record->kind());
        }
        return names;
    }
    // The quest scene's checker, started.
    AtomicActionChecker* startChecker() {
        auto* checker = eng::GameObject::Create("Quests")->AddComponent<AtomicActionChecker>();
        checker->Init(nullptr);
        // One frame lets the component start, which is when it takes the registry's log and lets
        // the waiting records in.
        frames(1);
        return checker;
    }
    // Only the item is set, with no source or tool. The amount doubles as a mark by which a test
    // recognises the record and its place in the list.
    static std::shared_ptr<AtomicGet> wood(float amount) {
        auto record = std::make_shared<AtomicGet>();
        record->What = std::make_shared<ActionEntityWhatItem>("Wood");
        record->What->Amount = amount;
        return record;
    }
};

// Kept apart from the opening actions tag because one broken-log case needs a root with no lists
// in it at all.
constexpr const char* kRoot = R"(<?xml version="1.0" encoding="utf-8"?>
<atomic_actions_log xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xmlns:xsd="http://www.w3.org/2001/XMLSchema">
)";
const std::string kHeader = std::string(kRoot) + "  <actions>\n";

// Times and coordinates are kept as text, so a value such as "-3.25" must come back in the same
// spelling and not just as an equal number.
struct StoredRecord {
    const char* kind;
    const char* time;
    const char* x;
    const char* z;
    std::vector<const char*> members;  // element lines, as stored
};

// A slot list as the log stores it: each record with its position block, then its members.
std::string slotList(const std::vector<StoredRecord>& records) {
    // Meant for lists that hold something: with no records this would give an opening and a
    // closing tag, while the log stores an empty list as one self-closing tag. Empty slots are
    // therefore spelled out by hand.
    std::string text = "    <ArrayOfAtomicAction>\n";
    for (const StoredRecord& r : records) {
        text += std::string("      <AtomicAction xsi:type=\"") + r.kind + "\" time=\"" + r.time + "\">\n" +
                "        <position>\n          <X>" + r.x + "</X>\n          <Z>" + r.z +
                "</Z>\n        </position>\n";
        for (const char* member : r.members) {
            text += std::string("        ") + member + "\n";
        }
        text += "      </AtomicAction>\n";
    }
    return text + "    </ArrayOfAtomicAction>\n";
}

// A named constant because it is the one record that goes into the input and stays out of the
// expected output.
const StoredRecord kTimeRecord = {"atomic_time", "2026-03-01T10:00:12Z", "0", "0", {}};

// One record of every kind in slot 0, the time record in the middle; From and With null in some;
// dates with and without zone.
std::string everyKind(bool withTimeRecord) {
    // Eleven records come first. The second one's time has a half second and no zone, and it has
    // neither source nor tool, so the optional pieces are tested as absent too.
    std::vector<StoredRecord> slot0 = {
        {"atomic_get",
         "2026-03-01T10:00:00Z",
         "12.5",
         "-3.25",
         {R"(<what xsi:type="item" name="Wood" amount="2" subtype="None" />)",
          R"(<wherefrom xsi:type="rbase" name="Tree" />)",
          R"(<wherewith xsi:type="instrument" name="Stone_Axe" subtype="Axe" />)"}},
        {"atomic_get",
         "2026-03-01T10:00:01.5",
         "12.5",
         "-3.25",
         {R"(<what xsi:type="item" name="Berry" amount="1" subtype="None" />)"}},
        {"atomic_spend",
         "2026-03-01T10:00:02Z",
         "0",
         "0",
         {R"(<what xsi:type="currency" name="ADS" amount="1" subtype="ADS" />)",
          R"(<wherefrom xsi:type="offer" name="StarterPack" />)"}},
        {"atomic_use",
         "2026-03-01T10:00:03Z",
         "1",
         "2",
         {R"(<what xsi:type="item" name="Berry" amount="1" subtype="None" />)"}},
        {"atomic_implement",
         "2026-03-01T10:00:04Z",
         "1",
         "2",
         {R"(<what xsi:type="building" name="Wall" amount="1" />)"}},
        {"atomic_destruction",
         "2026-03-01T10:00:05Z",
         "1",
         "2",
         {R"(<what xsi:type="dino" name="Raptor" amount="1" />)",
          R"(<wherewith xsi:type="dino" name="Rex" />)"}},
        {"atomic_accustom",
         "2026-03-01T10:00:06Z",
         "1",
         "2",
         {R"(<what xsi:type="dino" name="Stego" amount="1" />)"}},
        {"atomic_resurrect",
         "2026-03-01T10:00:07Z",
         "1",
         "2",
         {R"(<what xsi:type="dino" name="Stego" amount="1" />)"}},
        {"atomic_call_pet",
         "2026-03-01T10:00:08Z",
         "1",
         "2",
         {R"(<what xsi:type="dino" name="Stego" amount="1" />)"}},
        {"atomic_button",
         "2026-03-01T10:00:09Z",
         "0",
         "0",
         {R"(<what xsi:type="button" name="BtnCraft" amount="1" />)"}},
        {"atomic_throw",
         "2026-03-01T10:00:10Z",
         "0",
         "0",
         {R"(<what xsi:type="item" name="Stone" amount="3" subtype="None" />)"}},
    };
    // It lands at index 11, with three records after it, so removing it has to close a gap and not
    // just shorten the list. Slot 0 has 15 records with it and 14 without.
    if (withTimeRecord) {
        slot0.push_back(kTimeRecord);
    }
    slot0.insert(slot0.end(), {
                                  {"atomic_enter", "2026-03-01T10:00:13Z", "0", "0", {}},
                                  {"atomic_exit", "2026-03-01T10:00:14Z", "0", "0", {}},
                                  {"atomic_death", "2026-03-01T10:00:15Z", "0", "0", {}},
                              });
    // Slot 1 gets a single record whose source, Chest, tells it from the others, and slot 2 is
    // empty, which makes the three lists a log has.
    return kHeader + slotList(slot0) +
           slotList({
               {"atomic_get",
                "2026-03-02T08:00:00Z",
                "5",
                "5",
                {R"(<what xsi:type="item" name="Wood" amount="1" subtype="None" />)",
                 R"(<wherefrom xsi:type="take" name="Chest" />)"}},
           }) +
           R"(    <ArrayOfAtomicAction />
  </actions>
</atomic_actions_log>
)";
}

TEST_F(ActionLogTest, ALogWithEveryKindReadsAndWritesBackByteForByteWithoutItsTimeRecords) {
    test::writeFile(file(), everyKind(true));
    const auto log = registryLog();
    ASSERT_NE(log, nullptr);
    ASSERT_TRUE(log->AtomicActionsSlot);
    ASSERT_EQ(log->AtomicActionsSlot->size(), 3u);
    // A reference into the loaded log and not a copy, so the last check of the test can see what
    // the save did to the list in memory.
    const Records& slot0 = (*log->AtomicActionsSlot)[0];
    EXPECT_EQ(kinds(slot0), (std::vector<std::string>{
                                "atomic_get", "atomic_get", "atomic_spend", "atomic_use", "atomic_implement",
                                "atomic_destruction", "atomic_accustom", "atomic_resurrect",
                                "atomic_call_pet", "atomic_button", "atomic_throw", "atomic_time",
                                "atomic_enter", "atomic_exit", "atomic_death"}));
    EXPECT_EQ(slot0[0]->Position.X, 12.5f);
    EXPECT_EQ(slot0[0]->Position.Z, -3.25f);
    // The trailing Z reads as UTC, and a time without one stays unspecified. The two must be kept
    // apart, or the second record would be written back with a zone it did not have.
    EXPECT_EQ(slot0[0]->Time.kind(), plat::DateTimeKind::Utc);
    ASSERT_TRUE(slot0[0]->from() && slot0[0]->with());
    EXPECT_EQ(slot0[0]->with()->Name, "Stone_Axe");
    EXPECT_EQ(slot0[1]->Time.kind(), plat::DateTimeKind::Unspecified);
    // An element left out of the file reads as null and not as an empty entity, so code that walks
    // the log must check before using it.
    EXPECT_EQ(slot0[1]->from(), nullptr);
    EXPECT_EQ(slot0[1]->with(), nullptr);
    EXPECT_NE(dynamic_cast<const AtomicResurrect*>(slot0[7].get()), nullptr);
    EXPECT_EQ(kinds((*log->AtomicActionsSlot)[1]), std::vector<std::string>{"atomic_get"});
    EXPECT_TRUE((*log->AtomicActionsSlot)[2].empty());

    // Handing the log back to the registry is what writes the file; the same setter drops the time
    // records first.
    ParseObjects::instance().ActionsLog(log);
    EXPECT_EQ(test::readFile(file()), everyKind(false));
    EXPECT_EQ(slot0.size(), 14u) << "the time record is gone from memory too";
}

// Older games wrote resurrect records under the accustom name; they stay accustom records.
TEST_F(ActionLogTest, AnOlderLogWithAccustomNamedResurrectsReadsThemAsAccustomAndKeepsTheirBytes) {
    const std::string older = kHeader +
                              slotList({
                                  {"atomic_accustom",
                                   "2025-11-30T18:45:00Z",
                                   "40.75",
                                   "-12",
                                   {R"(<what xsi:type="dino" name="Raptor" amount="1" />)"}},
                                  {"atomic_accustom",
                                   "2025-11-30T18:46:00",
                                   "41",
                                   "-12",
                                   {R"(<what xsi:type="dino" name="Stego" amount="2" />)"}},
                              }) +
                              R"(    <ArrayOfAtomicAction />
    <ArrayOfAtomicAction />
  </actions>
</atomic_actions_log>
)";
    test::writeFile(file(), older);
    const auto log = registryLog();
    const Records& slot0 = (*log->AtomicActionsSlot)[0];
    ASSERT_EQ(slot0.size(), 2u);
    for (const auto& record : slot0) {
        // Checks the class built for the record, which the name in the file alone does not show.
        EXPECT_NE(dynamic_cast<const AtomicAccustom*>(record.get()), nullptr);
    }
    EXPECT_EQ(slot0[1]->what()->Name, "Stego");
    EXPECT_EQ(slot0[1]->what()->Amount, 2);
    EXPECT_EQ(slot0[0]->Position.X, 40.75f);
    EXPECT_EQ(slot0[0]->Time, plat::DateTime(2025, 11, 30, 18, 45, 0, 0, plat::DateTimeKind::Utc));
    ParseObjects::instance().ActionsLog(log);
    // Had the records been turned into resurrects on reading, their type names would differ here.
    // The second time, which has no zone, must keep that form too.
    EXPECT_EQ(test::readFile(file()), older);
}

TEST_F(ActionLogTest, AFirstStartWritesThreeEmptyListsAndReadsThemBack) {
    const auto log = registryLog();
    ASSERT_NE(log, nullptr);
    // No save was asked for, yet the file is there: asking for a log that does not exist creates
    // and stores one.
    EXPECT_EQ(test::readFile(file()), kHeader + R"(    <ArrayOfAtomicAction />
    <ArrayOfAtomicAction />
    <ArrayOfAtomicAction />
  </actions>
</atomic_actions_log>
)");
    ASSERT_EQ(log->AtomicActionsSlot->size(), 3u);
    for (const Records& list : *log->AtomicActionsSlot) {
        EXPECT_TRUE(list.empty());
    }
}

TEST_F(ActionLogTest, ABrokenLogIsSetAsideAndOneWithoutItsListsGetsThem) {
    // The record is a self-closing element with no position block, so this also covers a record
    // that lacks one.
    const std::string oneList = kHeader + R"(    <ArrayOfAtomicAction>
      <AtomicAction xsi:type="atomic_death" time="2026-03-01T10:00:15Z" />
    </ArrayOfAtomicAction>
  </actions>
</atomic_actions_log>
)";
    // Two outcomes are told apart. Text that cannot be read is set aside and replaced by an empty
    // log; text that reads but has too few lists is kept and filled up to three, so the "one list"
    // case still has its death record in slot 0.
    const struct {
        const char* what;
        std::string text;
        const char* line;
        std::size_t kept;  // records left in slot 0
        bool setAside;
    } cases[] = {
        {"not XML", "atomic_actions_log", "did not read", 0, true},
        {"an unknown kind",
         kHeader +
             R"(<ArrayOfAtomicAction><AtomicAction xsi:type="atomic_dance" /></ArrayOfAtomicAction></actions></atomic_actions_log>)",
         "did not read", 0, true},
        {"no lists", std::string(kRoot) + "</atomic_actions_log>\n", "holds 0 slot lists", 0, false},
        {"one list", oneList, "holds 1 slot lists", 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        restartWith(file(), c.text);
        // Not called log as elsewhere, because the checks below need the fixture's log of printed
        // lines under that name.
        const auto actions = registryLog();
        ASSERT_NE(actions, nullptr);
        ASSERT_EQ(actions->AtomicActionsSlot->size(), 3u);
        EXPECT_EQ((*actions->AtomicActionsSlot)[0].size(), c.kept);
        EXPECT_TRUE(log.contains("action log: " + file().string())) << c.what;
        EXPECT_TRUE(log.contains(c.line)) << c.what;
        // The count is for this case alone: the second unreadable text expects 1 again, and the
        // two readable ones expect 0.
        EXPECT_EQ(setAside(file()).size(), c.setAside ? 1u : 0u);
    }
}

TEST_F(ActionLogTest, RecordsReportedBeforeTheLogLoadsGoInAfterTheFileRecordsInOrder) {
    // Slot 1 has exactly one record in the file, so the order of old and new records is easy to
    // see there.
    SaveController::SetCurrentSlot(1);
    test::writeFile(file(), everyKind(false));
    for (float amount : {1.0f, 2.0f, 3.0f}) {
        // No checker exists yet, so each record waits in Pending until one starts.
        AtomicActionChecker::AddAction(wood(amount));
    }
    EXPECT_EQ(AtomicActionChecker::Pending().size(), 3u);
    startChecker();
    EXPECT_TRUE(AtomicActionChecker::Pending().empty());
    // The reference stays good while records are added: the list itself grows, but the outer list
    // of slots is not resized.
    const Records& slot1 = (*registryLog()->AtomicActionsSlot)[1];
    ASSERT_EQ(slot1.size(), 4u);
    EXPECT_EQ(slot1[0]->from()->Name, "Chest") << "the file's record first";
    // The file's record takes index 0, so the waiting amounts 1, 2 and 3 fall on the indexes of
    // the same number.
    for (std::size_t i = 1; i < 4; ++i) {
        EXPECT_EQ(slot1[i]->what()->Amount, static_cast<float>(i));
    }
    AtomicActionChecker::AddAction(wood(4));
    EXPECT_EQ(slot1.size(), 5u) << "once loaded, a record goes straight in";
    EXPECT_EQ((*registryLog()->AtomicActionsSlot)[0].size(), 14u) << "slot 0 is left alone";
}

TEST_F(ActionLogTest, ARecordInSlotOnesListIsOnlyInSlotOnesLookup) {
    startChecker();
    SaveController::SetCurrentSlot(1);
    AtomicActionChecker::AddAction(wood(1));
    ASSERT_NE(AtomicActionChecker::CurrentSlotList(), nullptr);
    EXPECT_EQ(AtomicActionChecker::CurrentSlotList()->size(), 1u);
    for (int slot : {0, 2}) {
        // The list is looked up by the slot current at the call, so the same checker gives another
        // list once the slot changes.
        SaveController::SetCurrentSlot(slot);
        EXPECT_TRUE(AtomicActionChecker::CurrentSlotList()->empty()) << slot;
    }
    // Callers must be ready for null here: with slot -1 there is no list to hand out, not even an
    // empty one.
    SaveController::SetCurrentSlot(-1);
    EXPECT_EQ(AtomicActionChecker::CurrentSlotList(), nullptr) << "no slot is being played";
}

TEST_F(ActionLogTest, TheLogIsSavedAfterThirtyMinutesOfGameTimeAndAtQuitWithoutTimeRecords) {
    SaveController::SetCurrentSlot(0);
    startChecker();
    AtomicActionChecker::AddAction(wood(1));
    AtomicActionChecker::AddAction(std::make_shared<AtomicTime>());
    // Stops 2 short of the interval, and the next step of 3 goes 1 past it. The margins keep the
    // test from hanging on the exact frame, as starting the checker has already used one.
    engine().Step(AtomicActionChecker::kSaveInterval - 2, 0.25f);
    EXPECT_EQ(test::readFile(file()).find("atomic_get"), std::string::npos) << "not yet";
    engine().Step(3, 0.25f);
    std::string saved = test::readFile(file());
    EXPECT_NE(saved.find("atomic_get"), std::string::npos);
    EXPECT_EQ(saved.find("atomic_time"), std::string::npos);
    // Two records were added and one is left: the save took the time record out of the live list
    // as well as out of the file.
    EXPECT_EQ(AtomicActionChecker::CurrentSlotList()->size(), 1u);

    auto button = std::make_shared<AtomicButton>();
    AtomicActionChecker::AddAction(button);
    // Quitting saves at once, long before another interval has passed.
    engine().notifyQuit();
    EXPECT_NE(test::readFile(file()).find("atomic_button"), std::string::npos);
}

TEST_F(ActionLogTest, ClearLogEmptiesOnlyItsSlot) {
    test::writeFile(file(), everyKind(false));
    // Neither a checker nor an earlier read of the log is needed for a clear.
    AtomicActionChecker::ClearLog(0);
    EXPECT_TRUE((*registryLog()->AtomicActionsSlot)[0].empty());
    EXPECT_EQ((*registryLog()->AtomicActionsSlot)[1].size(), 1u);
    // Slots run from 0 to 2, so 3 has no list; the call prints a line and changes nothing.
    AtomicActionChecker::ClearLog(3);
    EXPECT_TRUE(log.contains("no list for slot 3"));
}

}  // namespace

namespace {

// A long log is stored in parts: a save writes what was logged since the last one, with the list
// of parts, in one save generation.
class ActionLogPartsTest : public ActionLogTest {
protected:
    // Parts count from 1; the records before them are in the file without a number.
    static fs::path part(int n) { return dataFile("atomicActionsLogPart" + std::to_string(n)); }
    // The registry's log saved with `count` more wood records in slot 0, numbered on from the last.
    static void logAndSave(int count) {
        auto log = registryLog();
        Records& slot0 = (*log->AtomicActionsSlot)[0];
        for (int i = 0; i < count; ++i) {
            // The size is read before the record goes in, so each amount equals the record's
            // index: after 40 records, 0 to 39, the next one gets 40. This holds across restarts
            // because the count goes on from what was read.
            slot0.push_back(wood(static_cast<float>(slot0.size())));
        }
        ParseObjects::instance().ActionsLog(log);
    }
    // The amounts of slot 0 as a new process reads them.
    std::vector<float> reloaded() {
        // The restart drops the log held in memory, so the request below has to read the files.
        restartEngine();
        std::vector<float> amounts;
        for (const auto& record : (*registryLog()->AtomicActionsSlot)[0]) {
            // Needs a what on every record, so this serves only logs made of wood records.
            amounts.push_back(record->what()->Amount);
        }
        return amounts;
    }
    // The amounts 0 to n - 1, which is what logAndSave leaves in a slot that started empty.
    static std::vector<float> upTo(int n) {
        std::vector<float> amounts;
        for (int i = 0; i < n; ++i) {
            amounts.push_back(static_cast<float>(i));
        }
        return amounts;
    }
};

TEST_F(ActionLogPartsTest, ASaveWritesOnlyTheRecordsLoggedSinceTheLastOneAndANewProcessReadsThemAll) {
    logAndSave(40);
    const std::string first = test::readFile(file());
    logAndSave(1);
    EXPECT_EQ(test::readFile(file()), first) << "the 40 stored records are not written again";
    const std::string added = test::readFile(part(1));
    // A wood record takes 7 lines in the form slotList builds, so 41 of them would need at least
    // 287. Under 20 leaves room for the new one and its wrapping only.
    EXPECT_EQ(std::count(added.begin(), added.end(), '\n') < 20, true) << added;
    logAndSave(0);
    EXPECT_EQ(test::readFile(part(1)), added) << "nothing logged, nothing written";
    for (int i = 0; i < 5; ++i) {
        logAndSave(1);
    }
    EXPECT_EQ(test::readFile(file()), first);
    // 40 records, then 1, then none, then five saves of 1 make 46.
    EXPECT_EQ(reloaded(), upTo(46));

    // A new process goes on from what it read; a slot emptied by a new game rewrites the log whole.
    logAndSave(3);
    EXPECT_EQ(test::readFile(file()), first);
    EXPECT_EQ(reloaded(), upTo(49));
    AtomicActionChecker::ClearLog(0);
    logAndSave(2);
    // Numbering starts at 0 again after the clear. Exactly two amounts also shows that no part
    // from before the clear is read in.
    EXPECT_EQ(reloaded(), upTo(2));
}

// A save of the single-file form that older builds wrote reads, and new records go on after it.
TEST_F(ActionLogPartsTest, ALogOfTheSingleFileFormReadsAndGrowsByParts) {
    test::writeFile(file(), everyKind(false));
    // Slot 0 already holds 14 records, so the new ones get the amounts 14 and 15 and the last sits
    // at index 15.
    logAndSave(2);
    EXPECT_EQ(test::readFile(file()), everyKind(false));
    restartEngine();
    const Records& slot0 = (*registryLog()->AtomicActionsSlot)[0];
    ASSERT_EQ(slot0.size(), 16u);
    EXPECT_EQ(slot0[0]->what()->Name, "Wood");
    EXPECT_EQ(slot0[15]->what()->Amount, 15);
}

// A kill at any step of a save that adds a part, or merges parts, leaves the log of the save before
// or of this one.
TEST_F(ActionLogPartsTest, AKillAtEachStepOfASaveLeavesTheLastSavesLogOrThisOnes) {
    for (int adding : {1, 8}) {
        for (int stop = 0; stop <= 8; ++stop) {
            SCOPED_TRACE("adding " + std::to_string(adding) + ", stopped after step " + std::to_string(stop));
            // Each run starts from an empty folder. Records left by the run before would shift the
            // numbering and the expected 10.
            fs::remove_all(file().parent_path());
            restartEngine();
            logAndSave(8);
            logAndSave(2);
            Veldrin::SaveGeneration::stopCommitsAfterForTests(stop);
            logAndSave(adding);
            // Lifted before the restart, so that a commit made while reading is not cut off as
            // well.
            Veldrin::SaveGeneration::stopCommitsAfterForTests(std::nullopt);
            const std::vector<float> read = reloaded();
            // Only two results will do: for adding 8, the 10 old records or all 18. A partly added
            // batch, a lost old record or an empty log fails.
            EXPECT_TRUE(read == upTo(10) || read == upTo(10 + adding)) << read.size();
        }
    }
}

// A part whose bytes were damaged is caught by its save's manifest like any record: the log of the
// save before comes back, with a line.
TEST_F(ActionLogPartsTest, ADamagedPartIsCaughtAndTheSaveBeforeItReads) {
    // Three saves give three pieces: amounts 0 to 7 in the first file, 8 and 9 in part 1, and 10
    // in part 2.
    logAndSave(8);
    logAndSave(2);
    logAndSave(1);
    std::string bytes = test::readFile(part(2));
    ASSERT_FALSE(bytes.empty());
    // Eight characters past the start of the match is the first digit, so "10" becomes "70". The
    // length and the XML stay valid, so only a check of the content can notice the change.
    bytes[bytes.find("amount=\"10\"") + 8] = '7';
    test::writeFile(part(2), bytes);
    // The whole last save is given up, not just the bad value: record 10 is gone and 0 to 9
    // remain.
    EXPECT_EQ(reloaded(), upTo(10));
    EXPECT_TRUE(log.contains("atomicActionsLogPart2.xml is set aside (damaged)"));
}

}  // namespace
