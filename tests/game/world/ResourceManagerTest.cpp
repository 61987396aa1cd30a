/*
 * Follows resource objects, known by id, from their first hit to their return, and then checks the
 * drops they give. One hit is GetResourceCount, DoAction and CheckDespawn in that order; an
 * emptied object goes on a despawn list with the time it is due back, and CheckResources later
 * works through that list. The manager's live list and the region's saved record hold the same
 * kind of entries and are merged on reading, so several tests set both. Events sent on the way are
 * collected by a listener and compared in order.
 */
#include "game/world/ResourceManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/core/Events.h"
#include "game/core/ParseObjects.h"
#include "game/economy/RouletteAwards.h"
#include "game/persistence/SaveController.h"
#include "game/persistence/SaveDespawnedResources.h"
#include "game/world/ResourcesTemplate.h"
#include "game/world/SceneIsland.h"
#include "game/world/WorldEventRecords.h"
#include "tests/game/world/IslandRootFixture.h"

namespace {

using List = std::vector<ResourceDespawed>;

// What the manager announces, in order: "+id" spawn, "-id" despawn, and the target bar.
struct Announcements {
    Announcements() {
        Events::instance().AddListener(this, &Announcements::OnSpawn);
        Events::instance().AddListener(this, &Announcements::OnDespawn);
        Events::instance().AddListener(this, &Announcements::OnPanel);
        Events::instance().AddListener(this, &Announcements::OnHit);
    }
    // Events is shared by all tests while this listener is a local, so each registration has to be
    // undone before it goes out of scope.
    ~Announcements() {
        Events::instance().RemoveListener(this, &Announcements::OnSpawn);
        Events::instance().RemoveListener(this, &Announcements::OnDespawn);
        Events::instance().RemoveListener(this, &Announcements::OnPanel);
        Events::instance().RemoveListener(this, &Announcements::OnHit);
    }
    void OnSpawn(EventResourceSpawn& e) {
        seen.push_back("+" + std::to_string(e.objectUniqueId));
        // The event comes by reference and carries the answer back to the sender. The id is noted
        // before that, so a refused spawn shows up in the list as well.
        e.refused = refuse.count(e.objectUniqueId) > 0;
    }
    void OnDespawn(EventResourceDespawn& e) {
        seen.push_back("-" + std::to_string(e.objectUniqueId));
        // Runs while the manager is still inside its kill, which lets a test look at the state a
        // listener would find.
        if (onDespawn) {
            onDespawn();
        }
    }
    void OnPanel(EventAttackObjectPanel& e) { panels.push_back(e); }
    void OnHit(EventAttackResource&) { ++hits; }

    std::vector<std::string> seen;
    std::set<int> refuse;  // spawns a building keeps from happening
    std::function<void()> onDespawn;
    std::vector<EventAttackObjectPanel> panels;
    int hits = 0;
};

class ResourceManagerTest : public test::IslandRootTest {
protected:
    void SetUp() override {
        IslandRootTest::SetUp();
        // Replaces the manager's time source, so return times can be written as plain numbers.
        resources.playTime = [this] { return clock; };
    }

    // The region's saved despawn record as the registry caches it.
    Veldrin::Save::SaveDespawnedResources& saved() { return *ParseObjects::instance().DespawnedResources(); }

    // Equal bounds give a fixed amount. What is not set here keeps its default, under which the
    // object despawns when emptied and has no return time.
    static ResourcesTemplate resource(int min, int max, ResourcesTypeHP kind = ResourcesTypeHP::hp) {
        ResourcesTemplate r;
        r.name = "Thing";
        r.count_min = min;
        r.count_max = max;
        r.type_hp = kind;
        return r;
    }

    // Hits until the object despawns; the number of hits.
    int fell(int id, const ResourcesTemplate& r, float damage) {
        // The cap ends the loop with -1 for an object that never despawns.
        for (int hits = 1; hits < 1000; ++hits) {
            auto action = resources.GetResourceCount(id, r);
            EXPECT_TRUE(resources.DoAction(action, r.name, damage));
            if (resources.CheckDespawn(id, action, r)) {
                return hits;
            }
        }
        return -1;
    }

    // No test moves it, so a respawn of 300 is recorded as 1000 + 300 = 1300.
    std::int64_t clock = 1000;
    ResourceManager resources;
};

TEST_F(ResourceManagerTest, TheAmountIsRolledOnceOverItsRangeWithTheMaximumExcluded) {
    std::set<int> rolled;
    // A new id for each roll, since a known id would only return its stored entry. With 200 rolls
    // over three values, missing one of them is practically impossible.
    for (int id = 0; id < 200; ++id) {
        rolled.insert(resources.GetResourceCount(id, resource(3, 6))->count_max);
    }
    EXPECT_EQ(rolled, (std::set<int>{3, 4, 5}));
    // The maximum is excluded only from a real range; with both bounds at 4 the amount is 4.
    EXPECT_EQ(resources.GetResourceCount(500, resource(4, 4))->count, 4);

    // The second hit gets the same entry, whatever the definition says now.
    auto first = resources.GetResourceCount(7, resource(3, 6));
    EXPECT_EQ(resources.GetResourceCount(7, resource(50, 60)), first);
}

TEST_F(ResourceManagerTest, HitsWearTheObjectDownByKindAndTheBarShowsWhatIsLeft) {
    Announcements heard;
    // Defaults: one hit of 1 empties it.
    EXPECT_EQ(fell(1, resource(1, 1), 1), 1);
    // A count resource: the caller passes 1 per hit whatever the tool.
    EXPECT_EQ(fell(2, resource(5, 5, ResourcesTypeHP::count), 1), 5);

    // The hits made by fell were announced too; clearing them leaves just the next one to count.
    heard.panels.clear();
    heard.hits = 0;
    auto action = resources.GetResourceCount(3, resource(10, 10));
    resources.DoAction(action, "Thing", 3.7f);  // truncated to 3
    EXPECT_EQ(action->count, 7);
    ASSERT_EQ(heard.panels.size(), 1u);
    EXPECT_EQ(heard.panels[0].name, "#Thing");  // a key without a text shows as itself
    EXPECT_FLOAT_EQ(heard.panels[0].curValue, 7);
    EXPECT_FLOAT_EQ(heard.panels[0].maxValue, 10);
    EXPECT_EQ(heard.hits, 1);

    // A null entry is what GetResourceCount gives for a despawned object, so such a hit must be
    // turned down without an announcement.
    EXPECT_FALSE(resources.DoAction(nullptr, "Thing", 1));
    EXPECT_EQ(heard.hits, 1);
}

TEST_F(ResourceManagerTest, AnObjectThatDoesNotDespawnGoesBelowZero) {
    Announcements heard;
    ResourcesTemplate stump = resource(1, 1);
    stump.despawn = false;
    auto action = resources.GetResourceCount(6000, stump);
    // The amount starts at 1 and is not held at zero: the three hits leave 0, -1 and -2.
    for (int i = 0; i < 3; ++i) {
        resources.DoAction(action, stump.name, 1);
        EXPECT_FALSE(resources.CheckDespawn(6000, action, stump));
    }
    EXPECT_FLOAT_EQ(heard.panels.back().curValue, -2);
    EXPECT_TRUE(resources.isNotDespawned(6000));
}

TEST_F(ResourceManagerTest, AnEmptiedObjectIsRecordedWithItsReturnTimeAndHitsOnItCountForNothing) {
    Announcements heard;
    ResourcesTemplate r = resource(1, 1);
    r.respawn = 300;
    ResourcesTemplate never = resource(1, 1);
    // A listener that saves mid-kill finds the object despawned already.
    List atDespawn;
    heard.onDespawn = [&] { atDespawn = resources.GetDespawed(); };

    fell(2001, r, 1);
    EXPECT_EQ(atDespawn, (List{{2001, 1300}}));
    // Without a respawn time the record gets 0, which means that the object does not come back.
    fell(2002, never, 1);
    EXPECT_EQ(resources.GetDespawed(), (List{{2001, 1300}, {2002, 0}}));
    EXPECT_EQ(heard.seen, (std::vector<std::string>{"-2001", "-2002"}));

    EXPECT_FALSE(resources.isNotDespawned(2001));
    EXPECT_EQ(resources.GetResourceCount(2001, r), nullptr);
}

TEST_F(ResourceManagerTest, TheCheckBringsBackWhatIsDueAndResendsTheRest) {
    Announcements heard;
    resources.SetDespawed({{1, 1300}, {2, 0}, {3, 1299}, {4, 2000}});
    // Anything announced while loading is dropped, so the order below belongs to the check alone.
    heard.seen.clear();

    // A record is due once its time is reached, so 1299 and 1300 come back and 2000 waits. The 0
    // is smaller than now but stands for no return, so it stays as well.
    resources.CheckResources(1300);
    // From the last record to the first.
    EXPECT_EQ(heard.seen, (std::vector<std::string>{"-4", "+3", "-2", "+1"}));
    EXPECT_EQ(resources.GetDespawed(), (List{{2, 0}, {4, 2000}}));

    // Back objects roll a new amount.
    EXPECT_NE(resources.GetResourceCount(1, resource(2, 2)), nullptr);
}

TEST_F(ResourceManagerTest, ADueRecordLeavesTheSavedRecordToo) {
    // Saved earlier; the live list has it through the load.
    saved().despawnResource = {{5, 1100}, {6, 5000}};
    resources.SetDespawed(saved().despawnResource);
    // Id 5 is in both lists. Were it removed from the live one only, the merge in GetDespawed
    // would bring it back from the saved one.
    resources.CheckResources(1200);
    EXPECT_EQ(saved().despawnResource, (List{{6, 5000}}));
    // So the next save, built from the merge, does not hide it again.
    EXPECT_EQ(resources.GetDespawed(), (List{{6, 5000}}));
}

TEST_F(ResourceManagerTest, ASpawnABuildingRefusesKeepsItsRecordUntilItSucceeds) {
    Announcements heard;
    resources.SetDespawed({{9, 1100}});
    heard.refuse = {9};
    // Time 1100 has passed, but a refused spawn must not cost the record, or the object would
    // never be tried again.
    resources.CheckResources(1200);
    EXPECT_EQ(resources.GetDespawed(), (List{{9, 1100}}));
    heard.refuse.clear();
    resources.CheckResources(1205);
    EXPECT_EQ(heard.seen, (std::vector<std::string>{"+9", "+9"}));
    EXPECT_TRUE(resources.GetDespawed().empty());
}

TEST_F(ResourceManagerTest, GetDespawedMergesTheSavedRecordByIdAndKeepsTheResult) {
    saved().despawnResource = {{5, 100}, {7, 0}, {5, 300}};
    // Id 7 is in both lists with different times, and ids 3 and 5 are each doubled within one
    // list; in a doubled pair the first entry wins.
    resources.SetDespawed({{7, 50}, {3, 10}, {3, 20}});

    // Live records first and winning on equal ids, then the saved ones not yet present; one per id.
    EXPECT_EQ(resources.GetDespawed(), (List{{7, 50}, {3, 10}, {5, 100}}));
    EXPECT_EQ(resources.GetDespawed(), (List{{7, 50}, {3, 10}, {5, 100}}));

    // The merged list is the live list now.
    saved().despawnResource.clear();
    EXPECT_EQ(resources.GetDespawed(), (List{{7, 50}, {3, 10}, {5, 100}}));
}

TEST_F(ResourceManagerTest, SetDespawedDropsResourceEightAlsoWhenTheMergeReadsTheSavedRecord) {
    saved().despawnResource = {{7999, 1}, {8000, 2}, {8500, 0}, {8999, 3}, {9000, 4}, {8, 5}};
    // The ids that go are those from 8000 to 8999, that is, those giving 8 when divided by 1000.
    // The neighbours 7999 and 9000 and the plain id 8 stay.
    resources.SetDespawed(saved().despawnResource);
    EXPECT_EQ(resources.GetDespawed(), (List{{7999, 1}, {9000, 4}, {8, 5}}));
}

TEST_F(ResourceManagerTest, AmountsDoNotCarryIntoAnotherRegionOrAnotherSlot) {
    auto action = resources.GetResourceCount(1000, resource(10, 10));
    resources.DoAction(action, "Thing", 4);
    EXPECT_EQ(resources.GetResourceCount(1000, resource(10, 10))->count, 6);
    // The id stays the same, so only the change of region can explain the full 10 that follows.
    island->Region = "Cave_Island_1_Tree";
    EXPECT_EQ(resources.GetResourceCount(1000, resource(10, 10))->count, 10);

    // Another slot loaded in the same run, on the same region.
    SaveController::SetCurrentSlot(0);
    // Hit after slot 0 is chosen, so the 6 belongs to that slot and the later 10 comes from the
    // switch to slot 2.
    resources.DoAction(resources.GetResourceCount(1000, resource(10, 10)), "Thing", 4);
    EXPECT_EQ(resources.GetResourceCount(1000, resource(10, 10))->count, 6);
    SaveController::SetCurrentSlot(2);
    EXPECT_EQ(resources.GetResourceCount(1000, resource(10, 10))->count, 10);
}

TEST_F(ResourceManagerTest, AWeightedDrawNeverReachesTheLastUnitOfWeight) {
    ResourcesAddItemList list;
    // Money is weighed first whatever the order.
    list.add_item = {{"Wood", 1, 5}};
    list.add_money = {{Currency::GOLD, 3, 5}};
    std::map<std::string, int> drawn;
    const int draws = 9000;
    for (int i = 0; i < draws; ++i) {
        RouletteAwards a = list.GetReward();
        drawn[a.moneys.empty() ? (a.items.empty() ? "none" : "item") : "money"]++;
    }
    // r over 1..9: money for 1..5, the item for 6..9.
    EXPECT_EQ(drawn.count("none"), 0u);
    // The weights add up to 10 but the draw stops at 9, so 5000 and 4000 are expected. The margin
    // of 250 is over five standard deviations, about 47 each.
    EXPECT_NEAR(drawn["money"], draws * 5 / 9, 250);
    EXPECT_NEAR(drawn["item"], draws * 4 / 9, 250);

    ResourcesAddItemList ones;
    // The total is 2, so the draw can only be 1 and the second line is never reached.
    ones.add_item = {{"Wood", 1, 1}, {"Stone", 1, 1}};
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(ones.GetReward().items.at(0).name, "Wood");
    }
    ResourcesAddItemList zero;
    // With no weight at all the reward is empty.
    zero.add_item = {{"Wood", 1, 0}};
    EXPECT_TRUE(zero.GetReward().items.empty());
}

TEST_F(ResourceManagerTest, ADropMergesLinesAndFillsMissingAmountsFromTheHit) {
    ResourcesTemplate r = resource(1, 1);
    r.baseValue = 10;
    ResourcesAddItemList wood;
    wood.add_item = {{"Wood", 2, 1}};
    // Each list is drawn once and a lone line of weight 1 is still reached, so Wood comes twice
    // with 2.
    r.list = {wood, wood};
    // These lines are given without a draw, so their weight of 0 does not matter. Amounts of 0 or
    // -1 count as missing and are worked out from the hit.
    r.add_item = {{"Wood", 3, 0}, {"Stone", 0, 0}};
    r.add_money = {{Currency::GOLD, -1, 0}};

    RouletteAwards a = ResourceManager::AddItem(r, 100);  // 100/10 + 100/100 = 11, plus chances
    ASSERT_EQ(a.items.size(), 2u);
    EXPECT_EQ(a.items[0].name, "Wood");
    EXPECT_EQ(a.items[0].amount, 2 + 2 + 3);
    // Only a lower bound, because chance may add to the 11.
    EXPECT_GE(a.items[1].amount, 11);
    ASSERT_EQ(a.moneys.size(), 1u);
    EXPECT_GE(a.moneys[0].amount, 11);

    // Without a base value the amounts pass unchanged.
    r.baseValue = 0;
    // The Stone line is still there, with the 0 it was defined with.
    EXPECT_EQ(ResourceManager::AddItem(r, 100).items[1].amount, 0);
}

TEST_F(ResourceManagerTest, TheDropAmountFormulaMatchesItsExample) {
    // Base 10, attack 25: 2, plus 1 at 50 %, at 15 % and at 2.5 %.
    double sum = 0;
    const int draws = 20000;
    for (int i = 0; i < draws; ++i) {
        const int n = ResourceManager::GetItemCount(10, 25);
        // The sure 2 is the least, and all three chances together give 5.
        ASSERT_GE(n, 2);
        ASSERT_LE(n, 5);
        sum += n;
    }
    // The mean is 2 + 0.5 + 0.15 + 0.025 = 2.675; over 20000 draws its standard error is about
    // 0.0045, far inside the margin.
    EXPECT_NEAR(sum / draws, 2.675, 0.03);
}

}  // namespace
