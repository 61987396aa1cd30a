/*
 * Exercises how loot bags are loaded, filled, merged, numbered and removed, checking both the
 * stored map and the events sent out. Bags get in either directly through the fixture, followed by
 * Load, or through PlayerDropItem, which creates a bag or tops up a nearby one. A listener object
 * records the drop and destroy events, so its place in a test decides which steps are heard.
 * Checks on bag and stack order rely on insertion order being kept.
 */
#include "game/world/DropBoxManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "game/core/Events.h"
#include "game/core/ItemCollection.h"
#include "game/core/ParseObjects.h"
#include "game/core/WorldEvents.h"
#include "tests/support/HeadlessFixture.h"

namespace {

// Listens from construction to destruction, so a test that declares it after Load hears nothing of
// the loading. The recorded bags are shared pointers and stay valid after the manager lets go of
// them.
struct BagAnnouncements {
    BagAnnouncements() {
        Events::instance().AddListener(this, &BagAnnouncements::OnDrop);
        Events::instance().AddListener(this, &BagAnnouncements::OnDestroy);
    }
    ~BagAnnouncements() {
        Events::instance().RemoveListener(this, &BagAnnouncements::OnDrop);
        Events::instance().RemoveListener(this, &BagAnnouncements::OnDestroy);
    }
    void OnDrop(EventDropItem& e) { dropped.push_back(e.box); }
    void OnDestroy(EventDropItemDestroy& e) { destroyed.push_back(e.id); }
    std::vector<std::shared_ptr<DropBox>> dropped;
    std::vector<int> destroyed;
};

class DropBoxManagerTest : public test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        Events::ResetForTests();
    }
    void TearDown() override {
        // A listener local to a test body is already destroyed here, so its destructor has
        // unregistered it before the reset.
        Events::ResetForTests();
        HeadlessTest::TearDown();
    }

    // Puts the bag straight into the map under its own id, with no merging and no event; Load is
    // what announces it.
    std::shared_ptr<DropBox> bag(int id, int entries) {
        auto box = std::make_shared<DropBox>();
        box->id = id;
        for (int i = 0; i < entries; ++i) {
            box->items.push_back(std::make_shared<SavePlayerItems>());
        }
        bags.boxs.Add(id, box);
        return box;
    }

    DropBoxManager bags;
};

TEST_F(DropBoxManagerTest, LoadAnnouncesEachBagInOrderAndClearRemovesThemAll) {
    auto four = bag(4, 1);
    auto one = bag(1, 2);
    BagAnnouncements heard;
    bags.Load();
    // Bag 4 comes before bag 1 because it was added first; ids do not set the order.
    EXPECT_EQ(heard.dropped, (std::vector<std::shared_ptr<DropBox>>{four, one}));
    EXPECT_EQ(bags.Get(1), one);
    EXPECT_EQ(bags.Get(2), nullptr);

    bags.Clear();
    EXPECT_EQ(heard.destroyed, (std::vector<int>{4, 1}));
    EXPECT_EQ(bags.boxs.Count(), 0);
    EXPECT_EQ(bags.Get(4), nullptr);

    // Nothing is left registered.
    bags.Clear();
    EXPECT_EQ(heard.destroyed.size(), 2u);
}

TEST_F(DropBoxManagerTest, LoadSkipsEmptyEntries) {
    bags.boxs.Add(3, nullptr);
    auto two = bag(2, 1);
    BagAnnouncements heard;
    bags.Load();
    EXPECT_EQ(heard.dropped, std::vector<std::shared_ptr<DropBox>>{two});
    EXPECT_TRUE(log.contains("loot bag 3"));
}

TEST_F(DropBoxManagerTest, CheckDestroyRemovesOnlyAnEmptiedBag) {
    auto full = bag(1, 1);
    auto emptied = bag(2, 1);
    bags.Load();
    // Emptied only after Load, so CheckDestroy must judge the bag by its present contents.
    emptied->items.clear();

    BagAnnouncements heard;
    bags.CheckDestroy(full);
    EXPECT_TRUE(heard.destroyed.empty());
    EXPECT_EQ(bags.Get(1), full);

    bags.CheckDestroy(emptied);
    EXPECT_EQ(heard.destroyed, std::vector<int>{2});
    EXPECT_EQ(bags.Get(2), nullptr);
    EXPECT_EQ(bags.boxs.Count(), 1);

    // Its id is free: a later Clear announces only the bag that is left.
    heard.destroyed.clear();
    bags.Clear();
    EXPECT_EQ(heard.destroyed, std::vector<int>{1});

    bags.CheckDestroy(nullptr);
    EXPECT_TRUE(log.contains("without a bag"));
}

constexpr int kStew = 517;   // max_stack 20
constexpr int kSalad = 518;  // max_stack 20
constexpr int kNoSuchItem = 99999;

using Stacks = std::vector<std::pair<int, int>>;  // (item id, count) in bag order

// Object id 9 and durability 4 are nonzero so that a test can see which of them carries over to a
// cut stack: durability does, the object id becomes 0.
std::shared_ptr<SavePlayerItems> entry(int item, int count) {
    auto e = std::make_shared<SavePlayerItems>();
    e->itemTemplateId = item;
    e->itemCount = count;
    e->itemObjectId = 9;
    e->itemDurability = 4;
    return e;
}

Stacks contents(const DropBox& box) {
    Stacks out;
    for (const auto& s : box.items) {
        out.emplace_back(s->itemTemplateId, s->itemCount);
    }
    return out;
}

TEST_F(DropBoxManagerTest, ANewBagIsCutIntoFullStacksAndAnnounced) {
    BagAnnouncements heard;
    const auto big = entry(kStew, 45);
    bags.PlayerDropItem({big, entry(kSalad, 3)}, {1, 2, 3});
    ASSERT_EQ(heard.dropped.size(), 1u);
    const DropBox& box = *heard.dropped[0];
    EXPECT_EQ(box.id, 1);
    EXPECT_EQ(box.position, SerializableVector3(1, 2, 3));
    EXPECT_EQ(contents(box), (Stacks{{kStew, 20}, {kStew, 20}, {kStew, 5}, {kSalad, 3}}));
    EXPECT_EQ(big->itemCount, 0) << "the entries are consumed";
    for (const auto& stack : box.items) {
        // Even the full stacks are fresh objects, so a bag never shares an entry with the caller's
        // list.
        EXPECT_NE(stack, big);
        EXPECT_EQ(stack->itemObjectId, 0);
        EXPECT_EQ(stack->itemDurability, 4);
    }
    EXPECT_EQ(bags.Get(1).get(), &box);

    // Nothing to drop, far from the first bag: still a bag, empty, announced like any other.
    bags.PlayerDropItem({entry(kSalad, 0)}, {100, 0, 0});
    ASSERT_EQ(heard.dropped.size(), 2u);
    EXPECT_EQ(heard.dropped[1]->id, 2);
    EXPECT_TRUE(heard.dropped[1]->items.empty());
}

TEST_F(DropBoxManagerTest, ANearDropTopsUpTheFirstBagInRangeFullestFirst) {
    bags.PlayerDropItem({entry(kStew, 5), entry(kStew, 18), entry(kSalad, 1)}, {0, 0, 0});
    bags.PlayerDropItem({entry(kSalad, 1)}, {4, 0, 0});  // 16 away: merges into the first
    ASSERT_EQ(bags.boxs.Count(), 1);
    // A second bag in range of the next drop too, added later.
    auto later = bag(7, 0);
    later->position = SerializableVector3(3, 0, 3);

    BagAnnouncements heard;
    bags.PlayerDropItem({entry(kStew, 10), entry(kSalad, 25)}, {2, 0, 2});
    EXPECT_TRUE(heard.dropped.empty()) << "a merge makes no new bag object";
    EXPECT_TRUE(later->items.empty());
    // The 10 stew fill the stack of 18 first, using 2, and the other 8 raise 5 to 13. The salad
    // stands at 2 after the merge above, so 18 of the 25 fill it and 7 start a new stack.
    EXPECT_EQ(contents(*bags.Get(1)), (Stacks{{kStew, 13}, {kStew, 20}, {kSalad, 20}, {kSalad, 7}}));

    // Just outside the squared distance of 30 (in 3-D) a new bag is made.
    bags.PlayerDropItem({entry(kStew, 1)}, {-3, 4.5f, 0});  // 9 + 20.25 = 29.25: in range
    EXPECT_TRUE(heard.dropped.empty());
    bags.PlayerDropItem({entry(kStew, 1)}, {-3, 0, -4.6f});  // 9 + 21.16 = 30.16: out of range
    EXPECT_EQ(heard.dropped.size(), 1u);
}

TEST_F(DropBoxManagerTest, MergingKeepsEveryStack) {
    // With a limit of 0 the salad is cut into single items, so 2 become two stacks of 1. An item
    // with no template keeps its count whole and is not joined to another of its kind, and the
    // null entry is skipped.
    ParseObjects::instance().items()->GetTemplate(kSalad)->max_stack = 0;
    bags.PlayerDropItem({entry(kStew, 3)}, {0, 0, 0});
    bags.PlayerDropItem({entry(kNoSuchItem, 7), nullptr, entry(kSalad, 2), entry(kNoSuchItem, 2)}, {0, 0, 0});
    EXPECT_EQ(contents(*bags.Get(1)),
              (Stacks{{kStew, 3}, {kNoSuchItem, 7}, {kSalad, 1}, {kSalad, 1}, {kNoSuchItem, 2}}));
    EXPECT_TRUE(log.contains("99999 has no definition"));
    EXPECT_TRUE(log.contains("stack limit 0"));
}

// The next id is the first gap after the smallest id in use, whatever the insertion order: {4, 1,
// 2} runs 1, 2 and gives 3. Ids below the smallest are not reused, so {3} gives 4, and with no
// bags the first id is 1.
TEST_F(DropBoxManagerTest, IdsFollowTheRunFromTheSmallestInUse) {
    struct Case {
        std::vector<int> inUse;
        int next;
    };
    const Case cases[] = {{{}, 1}, {{1, 2, 3}, 4}, {{1, 2, 5}, 3}, {{3}, 4}, {{2, 3}, 4}, {{4, 1, 2}, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.inUse));
        DropBoxManager fresh;
        for (int id : c.inUse) {
            fresh.boxs.Add(id, std::make_shared<DropBox>());
            fresh.boxs.Find(id)->get()->id = id;
        }
        fresh.Load();
        EXPECT_EQ(fresh.GetNewObjectId(), c.next);
    }

    // After a bag is taken empty its id is free again: {1, 2, 4} gives 3, then 5.
    for (int i = 0; i < 4; ++i) {
        // Drops 100 apart are far beyond merging range, so each makes its own bag.
        bags.PlayerDropItem({entry(kStew, 1)}, {i * 100.0f, 0, 0});
    }
    bags.Get(3)->items.clear();
    bags.CheckDestroy(bags.Get(3));
    bags.PlayerDropItem({entry(kStew, 1)}, {500, 0, 0});
    bags.PlayerDropItem({entry(kStew, 1)}, {600, 0, 0});
    // The reused id 3 is listed after 4 because keys keep the order in which they were added.
    EXPECT_EQ(bags.boxs.Keys(), (std::vector<int>{1, 2, 4, 3, 5}));
}

TEST_F(DropBoxManagerTest, ALoadedBagIsKnownByItsKey) {
    auto box = bag(6, 1);
    box->id = 2;
    bags.Load();
    EXPECT_EQ(box->id, 6);
    EXPECT_TRUE(log.contains("loot bag 6 says it is bag 2"));
    // The next id is 7 because the run starts at key 6; had the stale id 2 been counted, it would
    // be 3.
    EXPECT_EQ(bags.GetNewObjectId(), 7);
}

}  // namespace
