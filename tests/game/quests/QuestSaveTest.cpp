/*
 * Runs quest claims through QuestSave::Commit and reads them back the way a new process would.
 * claim() puts one number into five records (completed quest, action log, timers, gold, bag) and
 * load() returns what the disk holds of each, so a save mixed from two commits shows up as unequal
 * numbers. The kill test cuts a commit off after every step in turn and accepts only all old or
 * all new. The last two tests look at an item that moves between bag and world, and at the records
 * of one slot that a new game empties.
 */
#include "game/quests/QuestSave.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "game/core/Balance.h"
#include "game/core/ItemCollection.h"
#include "game/persistence/BalanceDataCollection.h"
#include "game/persistence/SaveBuildings.h"
#include "game/persistence/SaveGeneration.h"
#include "game/persistence/SaveItems.h"
#include "game/player/PlayerItemsColection.h"
#include "game/quests/ActionEntityWhatItem.h"
#include "game/quests/AtomicActionsLog.h"
#include "game/quests/AtomicGet.h"
#include "game/quests/CurrentIncendentsCollection.h"
#include "game/quests/TimerCollection.h"
#include "tests/game/persistence/RegionFixture.h"

using namespace Veldrin::Incendent;

namespace {

// What one quest save holds, as a fresh process reads it back; -1 where a record has nothing.
struct Saved {
    int state = -1;
    int log = -1;
    int timers = -1;
    int gold = -1;
    int bag = -1;

    // True only when all five records carry the same claim. With state and log at 101 but timers
    // still at 100, it is false for both 100 and 101, which is how a torn save is caught.
    bool allAre(int n) const { return state == n && log == n && timers == n && gold == n && bag == n; }
};

std::string describe(const Saved& s) {
    return "state " + std::to_string(s.state) + ", log " + std::to_string(s.log) + ", timers " +
           std::to_string(s.timers) + ", gold " + std::to_string(s.gold) + ", bag " + std::to_string(s.bag);
}

class QuestSaveTest : public test::RegionTest {
protected:
    // The base class goes first because it provides the manager. NewGame(0) makes slot 0 the
    // current one, the slot whose records claim() fills and load() reads. A failed ASSERT here
    // keeps the test body from running, so claim() can rely on wood.
    void SetUp() override {
        RegionTest::SetUp();
        manager->NewGame(0);
        wood = ParseObjects::instance().items()->GetTemplate(
            ParseObjects::instance().items()->GetIdByName("Wood"));
        ASSERT_NE(wood, nullptr);
    }

    static std::shared_ptr<Incendent> quest(const std::string& name) {
        auto incident = std::make_shared<Incendent>();
        incident->Name = name;
        return incident;
    }
    // The number travels as the float Amount and is cast back to int in load(). Whole numbers as
    // small as those used here are exact in a float, so comparing with == is sound.
    static std::shared_ptr<AtomicGet> record(int n) {
        auto get = std::make_shared<AtomicGet>();
        get->What = std::make_shared<ActionEntityWhatItem>("Wood");
        get->What->Amount = static_cast<float>(n);
        return get;
    }

    // A claim as the quest engine makes it: in its own generation it pays the reward (gold and wood),
    // marks the quest, and commits the quest files; `n` is in every record.
    void claim(int n) {
        // Lives until the closing brace, so every change below and the Commit fall inside this one
        // generation.
        Veldrin::SaveGeneration generation;
        ParseObjects& registry = ParseObjects::instance();
        IncendentSlotList& completed = (*registry.CurrentUserIncendents()->Completed)[0];
        completed.Clear();
        completed.Add(quest(std::to_string(n)));
        auto& log = (*registry.ActionsLog()->AtomicActionsSlot)[0];
        log.clear();
        log.push_back(record(n));
        const auto collection = registry.TimerCollection();
        // Timers is optional: it gets its three slots only when it has none, and this must come
        // before slot 0 is taken by reference below. An existing set is kept and only its slot 0
        // is replaced.
        if (!collection->Timers) {
            collection->Timers.emplace(3);
        }
        auto& timers = (*collection->Timers)[0];
        timers.clear();
        timers.emplace_back().Ticks = static_cast<float>(n);
        Balance::golds(static_cast<float>(n));
        auto stack = std::make_shared<PlayerItemsTemplate>();
        stack->itemInfo = wood;
        stack->itemObjectId = 1;
        stack->itemCount = n;
        // Replaces the whole bag instead of adding to it, since load() accepts a bag only when it
        // holds exactly one stack.
        MyPlayer::instance().items.Items = {stack};
        QuestSave::Commit();
    }

    // A new process: nothing of the save store's or the registry's memory survives.
    static Saved load() {
        // Both steps are needed: the reset drops what the save store remembers, and the new
        // ParseObjects has none of the records that the shared instance() still holds. Without
        // them the values could come from memory and say nothing about the disk.
        Veldrin::SaveGeneration::reset();
        ParseObjects fresh;
        Saved s;
        // Each record counts only with exactly one entry. An empty list or leftovers of an earlier
        // claim keep the -1, which no claim() writes, so allAre() fails.
        if (auto state = fresh.CurrentUserIncendents(); (*state->Completed)[0].count() == 1) {
            s.state = std::stoi((*state->Completed)[0][0]->Name);
        }
        if (const auto& log = (*fresh.ActionsLog()->AtomicActionsSlot)[0]; log.size() == 1) {
            s.log = static_cast<int>(log[0]->what()->Amount);
        }
        if (auto timers = fresh.TimerCollection();
            timers && timers->Timers && (*timers->Timers)[0].size() == 1) {
            s.timers = static_cast<int>((*timers->Timers)[0][0].Ticks);
        }
        if (auto balance = fresh.CurrentBalance()) {
            s.gold = static_cast<int>(balance->Golds);
        }
        if (auto items = fresh.ItemsSave(); items && items->Items.size() == 1) {
            s.bag = items->Items[0]->itemCount;
        }
        return s;
    }

    std::shared_ptr<ItemTemplate> wood;
};

TEST_F(QuestSaveTest, AfterACommitAFreshProcessReadsTheQuestFilesTheWalletAndTheBag) {
    claim(7);
    const Saved s = load();
    EXPECT_TRUE(s.allAre(7)) << describe(s);
}

TEST_F(QuestSaveTest, AKillAtEachStepOfTheCommitLeavesAllOfTheOldSaveOrAllOfTheNew) {
    // The manifest, two renames for each record (the four quest and wallet records and the nine of
    // the game's full save), the folder sync, and one more.
    constexpr int kSteps = 1 + 13 * 2 + 1 + 1;
    // Guards against a stop that has no effect: if every commit ran to its end, each round would
    // pass as all new, and only this flag would tell.
    bool sawOld = false;
    for (int stop = 0; stop <= kSteps; ++stop) {
        SCOPED_TRACE("stopped after step " + std::to_string(stop));
        // Gives every round two numbers of its own: stop 0 uses 100 and 101, stop 1 uses 102 and
        // 103, up to 158 and 159 at stop 29. A value left over from an earlier round can therefore
        // not pass for this one's.
        const int before = 100 + 2 * stop;
        claim(before);
        // Set after the first claim, which has to be saved whole as the old state; only the second
        // commit is cut off. The limit is lifted again before the next round, whose first claim
        // must also run to its end.
        Veldrin::SaveGeneration::stopCommitsAfterForTests(stop);
        claim(before + 1);
        Veldrin::SaveGeneration::stopCommitsAfterForTests(std::nullopt);
        const Saved s = load();
        EXPECT_TRUE(s.allAre(before) || s.allAre(before + 1)) << describe(s);
        sawOld |= s.allAre(before);
        if (stop == kSteps) {
            EXPECT_TRUE(s.allAre(before + 1)) << "a whole commit is the new save: " << describe(s);
        }
    }
    EXPECT_TRUE(sawOld) << "a kill before the manifest keeps the old save";
}

// What a fresh process finds of one kind of item, in the bag and in this region's world records.
int savedAnywhere(const std::string& item) {
    Veldrin::SaveGeneration::reset();
    ParseObjects fresh;
    const int id = fresh.items()->GetIdByName(item);
    int count = 0;
    for (const auto& stack : fresh.ItemsSave()->Items) {
        count += stack->itemInfo && stack->itemInfo->itemId == id ? stack->itemCount : 0;
    }
    const auto world = fresh.Buildings();
    for (const auto& [key, box] : world->boxes) {
        for (const auto& stack : box->items) {
            count += stack->itemTemplateId == id ? stack->itemCount : 0;
        }
    }
    for (const auto& [key, piece] : world->buildings) {
        // A placed piece counts as one item, because its buildingId is compared with the id of the
        // item it was built from.
        count += piece->buildingId == id ? 1 : 0;
    }
    return count;
}

// A quest commit after a change of the bag that the world shares: a kill before the next full save
// must not find the item in both places or in neither.
TEST_F(QuestSaveTest, ACommitWritesTheWorldRecordsTheBagChangedWith) {
    MyPlayer& player = MyPlayer::instance();
    const struct {
        const char* item;
        int count;
        std::function<void()> change;
    } cases[] = {
        {"Wood", 10,
         [&] {
             // Moves the dropped Wood from the world into the bag. A commit that wrote only the
             // bag would leave 10 in the box and 10 in the bag, so savedAnywhere() would return
             // 20.
             const auto box = player.dropBox.Get(player.dropBox.boxs.begin()->first);
             player.GetDropBox(box, box->items);
         }},
        {"WoodFoundation", 1,
         [&] {
             // The opposite direction: the foundation leaves the bag and stands in the world.
             // Writing only the bag would lose it, a count of 0.
             player.BuildingSpawn(801, -1, {7, 2, 7}, 0);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        // Clears what the previous case left behind, because the Wood case takes the first box it
        // finds and that must be the one dropped here.
        player.DeleteItems();
        player.Clear();
        if (std::string(c.item) == "Wood") {
            player.dropBox.PlayerDropItem(PlayerItemsColection::ItemFoSave("Wood", c.count), {3, 0, 3});
        } else {
            player.AddItemSilently(c.item, c.count);
        }
        player.SaveAll();
        ASSERT_EQ(savedAnywhere(c.item), c.count);
        c.change();
        QuestSave::Commit();
        EXPECT_EQ(savedAnywhere(c.item), c.count);
    }
}

TEST_F(QuestSaveTest, ANewGameEmptiesTheSlotsQuestListsAndLogAndKeepsTheOtherSlots) {
    ParseObjects& registry = ParseObjects::instance();
    const auto state = registry.CurrentUserIncendents();
    for (auto* lists : {&state->Started, &state->Completed, &state->Failed}) {
        (**lists)[0].Add(quest("Old"));
        (**lists)[1].Add(quest("Other"));
    }
    for (int slot : {0, 1}) {
        (*registry.ActionsLog()->AtomicActionsSlot)[static_cast<std::size_t>(slot)].push_back(record(1));
    }
    int resets = 0;
    (*state->Started)[0].ObserveReset().Subscribe([&](const eng::Unit&) { ++resets; });
    // Puts the old entries on disk first, so that the fresh read below shows NewGame emptying the
    // saved lists and not just those in memory.
    QuestSave::Commit();

    manager->NewGame(0);
    EXPECT_EQ(resets, 1) << "the quest window sees the list emptied";
    Veldrin::SaveGeneration::reset();
    ParseObjects fresh;
    const auto saved = fresh.CurrentUserIncendents();
    // Checks the same on the lists held since before NewGame and on those read from disk. The held
    // ones matter because observers, like the one counting resets, are attached to these very
    // objects.
    for (const auto& s : {state, saved}) {
        for (auto* lists : {&s->Started, &s->Completed, &s->Failed}) {
            EXPECT_EQ((**lists)[0].count(), 0);
            ASSERT_EQ((**lists)[1].count(), 1);
            EXPECT_EQ((**lists)[1][0]->Name, "Other");
        }
    }
    for (const auto& log : {registry.ActionsLog(), fresh.ActionsLog()}) {
        EXPECT_TRUE((*log->AtomicActionsSlot)[0].empty());
        EXPECT_EQ((*log->AtomicActionsSlot)[1].size(), 1u);
    }
}

}  // namespace
