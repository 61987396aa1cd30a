#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "game/quests/AtomicActionsLog.h"
#include "game/quests/AtomicGet.h"
#include "game/quests/AtomicTime.h"
#include "game/quests/Get.h"
#include "tests/game/quests/QuestEngineFixture.h"

namespace {

using namespace Veldrin::Incendent;

class ActionIndexChangesTest : public test::QuestEngineTest {
protected:
    // What the engine counts for the action, which must be what the walk over the log finds.
    float counted(Action& action, Incendent& incident) {
        const MatchedRecords walked = checker->WalkAtomicActionList(slotLog(), action, incident);
        EXPECT_EQ(checker->FillAtomicActionList(slotLog(), action, incident), walked);
        float difference = 0;
        float expected = 0;
        IncendentChecker::CheckWhatAmount(walked, action.Amount, difference, expected);
        float sum = -1;
        checker->PercentGenericEntities(action, incident, sum);
        EXPECT_EQ(sum, expected);
        return sum;
    }
};

// The log changed between two passes other than by records appended: the index and the sums kept
// from the last pass are not trusted.
TEST_F(ActionIndexChangesTest, ALogChangedOtherThanByAppendingIsCountedAfresh) {
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"a record dropped from the middle, then two appended",
         [this] {
             slotLog().erase(slotLog().begin() + 1);
             logged<AtomicGet>("Wood", 4, 3);
             logged<AtomicGet>("Wood", 8, 4);
         }},
        {"the first record replaced", [this] {
             auto replaced = logged<AtomicGet>("Wood", 16, 0);
             slotLog().pop_back();
             slotLog().front() = replaced;
         }}};
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        slotLog().clear();
        auto incident = quest("Q");
        incident->Properties->StartTime = kNow;
        auto wood = gets("Wood", 100);
        logged<AtomicGet>("Wood", 1, 0);
        auto time = std::make_shared<AtomicTime>();
        time->Time = kNow.addSeconds(1);
        slotLog().push_back(time);
        logged<AtomicGet>("Wood", 2, 2);
        ASSERT_EQ(counted(*wood, *incident), 3);
        change();
        counted(*wood, *incident);
    }
}

// A continue hands the engine a log read from the save, indexed as it loaded: the pass counts from
// that index without building it again, takes in what is logged after the load, and never takes
// the sums it kept for the log it had before for this one.
TEST_F(ActionIndexChangesTest, ALoadedLogIsCountedFromTheIndexItLoadedWith) {
    auto incident = quest("Q");
    incident->Properties->StartTime = kNow;
    auto wood = gets("Wood", 100);
    logged<AtomicGet>("Wood", 1, 0);
    logged<AtomicGet>("Wood", 2, 1);
    ASSERT_EQ(counted(*wood, *incident), 3);
    AtomicActionsLog::SaveCurrentIncendents(*atomic->Log);
    logged<AtomicGet>("Wood", 4, 2);  // after the save: the old log only
    ASSERT_EQ(counted(*wood, *incident), 7);

    std::shared_ptr<AtomicActionsLog> loaded = AtomicActionsLog::LoadFromPersistentData("data");
    ASSERT_TRUE(loaded);
    const std::uint64_t built = loaded->IndexOf(0).generation();
    atomic->Log = loaded;
    EXPECT_EQ(counted(*wood, *incident), 3);
    logged<AtomicGet>("Wood", 8, 3);
    EXPECT_EQ(counted(*wood, *incident), 11);
    EXPECT_EQ(loaded->IndexOf(0).generation(), built);

    // A copy is another list: it indexes itself and counts the same.
    atomic->Log = std::make_shared<AtomicActionsLog>(*loaded);
    EXPECT_EQ(counted(*wood, *incident), 11);
}

}  // namespace
