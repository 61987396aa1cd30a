#include "game/world/PlayerChestManager.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <utility>
#include <vector>

#include "game/core/ItemCollection.h"
#include "game/core/ParseObjects.h"
#include "tests/support/HeadlessFixture.h"

namespace {

constexpr int kChest = 5;
constexpr int kStew = 517;   // max_stack 20
constexpr int kSalad = 518;  // max_stack 20
constexpr int kAxe = 101;    // max_stack 1
constexpr int kNoSuchItem = 99999;

using Stacks = std::vector<std::pair<int, int>>;  // (item id, count) in chest order

SavePlayerItems entry(int item, int count) {
    SavePlayerItems e;
    e.itemTemplateId = item;
    e.itemCount = count;
    e.itemObjectId = 77;
    e.itemDurability = 12;
    return e;
}

class PlayerChestManagerTest : public test::HeadlessTest {
protected:
    void fill(const Stacks& stacks) {
        for (auto [item, count] : stacks) {
            chests.Get(kChest)->items.push_back(std::make_shared<SavePlayerItems>(entry(item, count)));
        }
    }
    Stacks contents() {
        Stacks out;
        for (const auto& stack : chests.Get(kChest)->items) {
            out.emplace_back(stack->itemTemplateId, stack->itemCount);
        }
        return out;
    }

    PlayerChestManager chests;
};

Stacks repeat(int item, int count, int times) {
    return Stacks(static_cast<std::size_t>(times), {item, count});
}

Stacks concat(Stacks a, const Stacks& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The fit test and the move agree: what CheckAdd allows, Add puts in exactly so.
TEST_F(PlayerChestManagerTest, TopUpAndFitLimits) {
    struct Case {
        const char* name;
        Stacks before;
        int item;
        int count;
        bool fits;
        Stacks after;  // after Add, when it fits
    };
    const Stacks nineSalads = repeat(kSalad, 20, 9);
    const std::vector<Case> cases = {
        {"full chest tops up its partial stack", concat({{kStew, 15}}, nineSalads), kStew, 5, true,
         concat({{kStew, 20}}, nineSalads)},
        {"full chest refuses one more than the room", concat({{kStew, 15}}, nineSalads), kStew, 6, false, {}},
        {"more than a stack splits into full stacks and a rest",
         {},
         kStew,
         45,
         true,
         {{kStew, 20}, {kStew, 20}, {kStew, 5}}},
        {"fullest stack is topped up first",
         {{kStew, 5}, {kStew, 18}},
         kStew,
         10,
         true,
         {{kStew, 13}, {kStew, 20}}},
        {"other kinds are not topped up", {{kSalad, 5}}, kStew, 3, true, {{kSalad, 5}, {kStew, 3}}},
        {"new stacks needed exactly fill the chest", repeat(kSalad, 20, 8), kStew, 40, true,
         concat(repeat(kSalad, 20, 8), {{kStew, 20}, {kStew, 20}})},
        {"one new stack too many", repeat(kSalad, 20, 8), kStew, 41, false, {}},
        {"stack limit 1 counts every unit", repeat(kSalad, 20, 7), kAxe, 3, true,
         concat(repeat(kSalad, 20, 7), {{kAxe, 1}, {kAxe, 1}, {kAxe, 1}})},
        {"huge count is counted, not cut", {}, kAxe, INT_MAX, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        chests = PlayerChestManager();
        fill(c.before);
        const SavePlayerItems incoming = entry(c.item, c.count);
        EXPECT_EQ(chests.CheckAdd(kChest, incoming), c.fits);
        EXPECT_EQ(contents(), c.before) << "CheckAdd changed the chest";
        if (c.fits) {
            chests.Add(kChest, incoming);
            EXPECT_EQ(contents(), c.after);
        }
    }
}

TEST_F(PlayerChestManagerTest, NewStacksAreCopiesWithObjectIdZeroNotTheIncomingEntry) {
    SavePlayerItems incoming = entry(kStew, 25);
    chests.Add(kChest, incoming);
    const auto& items = chests.Get(kChest)->items;
    ASSERT_EQ(items.size(), 2u);
    for (const auto& stack : items) {
        EXPECT_NE(stack.get(), &incoming);
        EXPECT_EQ(stack->itemObjectId, 0);
        EXPECT_EQ(stack->itemDurability, 12);
    }
    incoming.itemCount = 1;
    EXPECT_EQ(contents(), (Stacks{{kStew, 20}, {kStew, 5}}));
}

TEST_F(PlayerChestManagerTest, BadEntriesAreRefusedWithALogLineAndChangeNothing) {
    struct Case {
        const char* name;
        SavePlayerItems incoming;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"zero count", entry(kStew, 0), "count 0"},
        {"negative count", entry(kStew, -3), "count -3"},
        {"unknown item", entry(kNoSuchItem, 4), "99999 has no definition"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        chests = PlayerChestManager();
        fill({{kStew, 5}});
        log.clear();
        EXPECT_FALSE(chests.CheckAdd(kChest, c.incoming));
        chests.Add(kChest, c.incoming);
        EXPECT_EQ(contents(), (Stacks{{kStew, 5}}));
        EXPECT_TRUE(log.contains(c.logged));
    }
}

TEST_F(PlayerChestManagerTest, AStackLimitBelowOneIsTreatedAsOne) {
    ParseObjects::instance().items()->GetTemplate(kStew)->max_stack = 0;
    EXPECT_FALSE(chests.CheckAdd(kChest, entry(kStew, INT_MAX)));
    chests.Add(kChest, entry(kStew, 3));
    EXPECT_EQ(contents(), (Stacks{{kStew, 1}, {kStew, 1}, {kStew, 1}}));
    EXPECT_TRUE(log.contains("stack limit 0"));
}

TEST_F(PlayerChestManagerTest, RecordsAreMadeByGetAndTheFitTestButNotByCounting) {
    EXPECT_EQ(chests.GetItemsCount(kChest), 0);
    EXPECT_FALSE(chests.boxs->ContainsKey(kChest));

    EXPECT_TRUE(chests.CheckAdd(kChest, entry(kStew, 1)));
    ASSERT_TRUE(chests.boxs->ContainsKey(kChest));
    EXPECT_EQ(chests.Get(kChest)->id, kChest);
    EXPECT_EQ(chests.Get(kChest), chests.Get(kChest));

    fill({{kStew, 1}, {kSalad, 2}});
    EXPECT_EQ(chests.GetItemsCount(kChest), 2);
}

TEST_F(PlayerChestManagerTest, DeleteRemovesThatVeryEntry) {
    fill({{kStew, 5}, {kStew, 5}});
    const auto second = chests.Get(kChest)->items[1];
    auto lookalike = std::make_shared<SavePlayerItems>(*second);
    chests.Delete(kChest, lookalike);
    EXPECT_EQ(chests.GetItemsCount(kChest), 2);
    chests.Delete(kChest, second);
    ASSERT_EQ(chests.GetItemsCount(kChest), 1);
    EXPECT_NE(chests.Get(kChest)->items[0], second);
}

}  // namespace
