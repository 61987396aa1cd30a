/*
 * Checks how a player's chest storage fits, splits, keeps apart and saves stacks of items, and how
 * a placed chest opens in front of it. Most tests drive a manager of their own: they put stacks
 * straight into a chest's record, call the fit test, the add or the delete, and compare the record
 * as (item, count) pairs. The save tests write a record to XML and read it back, some after
 * damaging the text. The last test loads an island and passes one stack from the player to the
 * chest and back, so there the chest's building id has to match the id the store is asked for.
 */
#include "game/world/PlayerChestManager.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <utility>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/FindObjects.h"
#include "engine/core/GameObject.h"
#include "game/core/Events.h"
#include "game/core/ItemCollection.h"
#include "game/core/ParseObjects.h"
#include "game/core/WorldEvents.h"
#include "game/persistence/SaveChest.h"
#include "game/player/MyPlayer.h"
#include "game/player/PlayerItemsColection.h"
#include "game/world/BuildBlock.h"
#include "game/world/PlayerChest.h"
#include "game/world/SceneIsland.h"
#include "game/world/WorldEventRecords.h"
#include "platform/xml/XmlSerializer.h"
#include "tests/support/HeadlessFixture.h"

namespace {

constexpr int kChest = 5;
constexpr int kStew = 517;   // max_stack 20
constexpr int kSalad = 518;  // max_stack 20
constexpr int kAxe = 101;    // max_stack 1
constexpr int kNoSuchItem = 99999;

using Stacks = std::vector<std::pair<int, int>>;  // (item id, count) in chest order

// The object id and durability are deliberately not zero, so a test can tell a field that was
// copied from one that was reset: a new stack must lose the 77 and keep the 12.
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
    // Pushes into the record itself and bypasses Add, so nothing is merged, split or checked: two
    // stews of 5 stay two stacks. This works because Get hands out the stored record, which later
    // calls see.
    void fill(const Stacks& stacks) {
        for (auto [item, count] : stacks) {
            chests.Get(kChest)->items.push_back(std::make_shared<SavePlayerItems>(entry(item, count)));
        }
    }
    // Reads through Get, which makes the record when there is none. A test that asks whether a
    // record exists must do so before calling this.
    Stacks contents() {
        Stacks out;
        for (const auto& stack : chests.Get(kChest)->items) {
            out.emplace_back(stack->itemTemplateId, stack->itemCount);
        }
        return out;
    }

    // Whether the current region (none here) has a record of the chest.
    bool hasRecord() const {
        // Find is used because Get would create the very record being asked about. A region
        // without a table gives null, which counts as no record.
        const auto* table = chests.regions->Find("");
        return table && (*table)->ContainsKey(kChest);
    }

    PlayerChestManager chests;
};

// The parentheses pick the vector's count-and-value constructor: repeat(kSalad, 20, 9) gives nine
// pairs of (518, 20).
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
        // Left empty for a refused case, where it is not compared.
        Stacks after;  // after Add, when it fits
    };
    // Nine full salads and one stew make ten stacks, which is a full chest. What still fits is
    // then only the room in the stew: 15 of 20 takes 5 more, while a sixth would need an eleventh
    // stack.
    const Stacks nineSalads = repeat(kSalad, 20, 9);
    // With eight full salads two places are free, so 2 * 20 = 40 stews fit and 41 would need a
    // third. When 10 stews meet stacks of 5 and 18, the 18 takes 2 and the 5 takes the other 8,
    // giving 13 and 20 in unchanged order. INT_MAX axes need INT_MAX stacks, so the refusal also
    // shows that the count neither wraps round nor is cut to something that fits.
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
        // A new manager for each case, so that no stacks from the previous one take up places.
        chests = PlayerChestManager();
        fill(c.before);
        const SavePlayerItems incoming = entry(c.item, c.count);
        EXPECT_EQ(chests.CheckAdd(kChest, incoming), c.fits);
        EXPECT_EQ(contents(), c.before) << "CheckAdd changed the chest";
        // Add is tried only where the fit test agreed; these cases don't settle what it does with
        // an entry that has no room.
        if (c.fits) {
            chests.Add(kChest, incoming);
            EXPECT_EQ(contents(), c.after);
        }
    }
}

TEST_F(PlayerChestManagerTest, NewStacksAreCopiesWithObjectIdZeroNotTheIncomingEntry) {
    // 25 is above the stack limit of 20, so Add has to make two stacks, and both are checked for
    // the reset id and the kept durability.
    SavePlayerItems incoming = entry(kStew, 25);
    chests.Add(kChest, incoming);
    const auto& items = chests.Get(kChest)->items;
    ASSERT_EQ(items.size(), 2u);
    for (const auto& stack : items) {
        EXPECT_NE(stack.get(), &incoming);
        EXPECT_EQ(stack->itemObjectId, 0);
        EXPECT_EQ(stack->itemDurability, 12);
    }
    // Changing the caller's entry after the add must not reach the chest, which would happen if a
    // stack shared it.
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
        // The stew here has room for 15 more and the chest has free places, so a refusal comes
        // from the entry itself and not from lack of space.
        fill({{kStew, 5}});
        log.clear();
        EXPECT_FALSE(chests.CheckAdd(kChest, c.incoming));
        // Add is called although the fit test said no: it has to refuse a bad entry by itself,
        // without relying on the caller to have asked first.
        chests.Add(kChest, c.incoming);
        EXPECT_EQ(contents(), (Stacks{{kStew, 5}}));
        EXPECT_TRUE(log.contains(c.logged));
    }
}

TEST_F(PlayerChestManagerTest, AStackLimitBelowOneIsTreatedAsOne) {
    // The limit is changed in the shared item collection, after which the manager works with 0 for
    // this kind. Counted as 1, three stews become three stacks, and INT_MAX of them can't fit.
    ParseObjects::instance().items()->GetTemplate(kStew)->max_stack = 0;
    EXPECT_FALSE(chests.CheckAdd(kChest, entry(kStew, INT_MAX)));
    chests.Add(kChest, entry(kStew, 3));
    EXPECT_EQ(contents(), (Stacks{{kStew, 1}, {kStew, 1}, {kStew, 1}}));
    EXPECT_TRUE(log.contains("stack limit 0"));
}

TEST_F(PlayerChestManagerTest, RecordsAreMadeByGetAndTheFitTestButNotByCounting) {
    // Counting has to come first, since the calls further down create the record and would hide
    // one made by counting.
    EXPECT_EQ(chests.GetItemsCount(kChest), 0);
    EXPECT_FALSE(hasRecord());

    EXPECT_TRUE(chests.CheckAdd(kChest, entry(kStew, 1)));
    ASSERT_TRUE(hasRecord());
    EXPECT_EQ(chests.Get(kChest)->id, kChest);
    // Two calls give the same record, not a fresh copy; filling a chest through Get depends on it.
    EXPECT_EQ(chests.Get(kChest), chests.Get(kChest));

    fill({{kStew, 1}, {kSalad, 2}});
    EXPECT_EQ(chests.GetItemsCount(kChest), 2);
}

TEST_F(PlayerChestManagerTest, DeleteRemovesThatVeryEntry) {
    fill({{kStew, 5}, {kStew, 5}});
    const auto second = chests.Get(kChest)->items[1];
    // A copy equal in every field but at another address. Delete goes by identity, so the copy
    // removes nothing, and of two equal stacks only the one handed in goes.
    auto lookalike = std::make_shared<SavePlayerItems>(*second);
    chests.Delete(kChest, lookalike);
    EXPECT_EQ(chests.GetItemsCount(kChest), 2);
    chests.Delete(kChest, second);
    ASSERT_EQ(chests.GetItemsCount(kChest), 1);
    EXPECT_NE(chests.Get(kChest)->items[0], second);
}

// Building ids start again in every region: the same id in two regions is two chests.
TEST_F(PlayerChestManagerTest, ChestsAreKeptApartByRegion) {
    // The manager takes the region from the current island at each call, so changing the name is
    // enough to switch to another table under the same chest id.
    auto* island = eng::GameObject::Create("Island")->AddComponent<SceneIsland>();
    SceneIsland::instance = island;
    island->Region = "Island_1";
    chests.Add(kChest, entry(kStew, 4));
    EXPECT_EQ(chests.GetItemsCount(kChest), 1);

    island->Region = "Cave_Island_1_Tree";
    EXPECT_EQ(chests.GetItemsCount(kChest), 0) << "the cave's piece can be taken down";
    EXPECT_TRUE(chests.Get(kChest)->items.empty());
    chests.Add(kChest, entry(kSalad, 2));

    island->Region = "Island_1";
    EXPECT_EQ(contents(), (Stacks{{kStew, 4}}));
    // The pointer is static and outlives this test, so it is cleared to leave no region set.
    SceneIsland::instance = nullptr;
}

TEST_F(PlayerChestManagerTest, ChestsOfAnOlderSaveGoToTheFirstRegionThatHasTheirPiece) {
    // Builds a chest for boxs, the table without regions that an older save fills.
    auto older = [](int id, int count) {
        auto box = std::make_shared<DropBox>();
        box->id = id;
        box->items.push_back(std::make_shared<SavePlayerItems>(entry(kStew, count)));
        return box;
    };
    chests.boxs->Add(5, older(5, 3));
    chests.boxs->Add(6, older(6, 4));

    // The list holds the ids of the pieces standing in that region. Id 7 has no waiting chest and
    // is passed over, while 5 moves to the island. The cave also lists 5, but that chest is
    // already taken, so it gets only 6.
    chests.Claim("Island_1", {7, 5});
    chests.Claim("Cave_Island_1_Tree", {5, 6});
    EXPECT_EQ(chests.boxs->Count(), 0);
    const auto& island = *chests.regions->Find("Island_1");
    const auto& cave = *chests.regions->Find("Cave_Island_1_Tree");
    EXPECT_EQ(island->Keys(), std::vector<int>{5});
    EXPECT_EQ(cave->Keys(), std::vector<int>{6});
    EXPECT_EQ((*island->Find(5))->items.at(0)->itemCount, 3);

    // A region that already has that chest keeps its own; the older one waits.
    chests.boxs->Add(6, older(6, 9));
    chests.Claim("Cave_Island_1_Tree", {6});
    EXPECT_EQ(chests.boxs->Count(), 1);
    EXPECT_EQ((*cave->Find(6))->items.at(0)->itemCount, 4);
}

TEST_F(PlayerChestManagerTest, TheSavedFormKeepsRegionsAndSkipsADamagedChest) {
    Veldrin::Save::SaveChest record;
    record.regions = std::make_shared<PlayerChestManager::Regions>();
    auto table = std::make_shared<DropBoxTable>();
    for (int id : {5, 6}) {
        auto box = std::make_shared<DropBox>();
        box->id = id;
        // The count equals the chest id, so the text searched for below occurs only in chest 6.
        box->items.push_back(std::make_shared<SavePlayerItems>(entry(kStew, id)));
        table->Add(id, box);
    }
    record.regions->Add("Island_1", table);
    std::string xml = plat::XmlSerializer::write(record, "chests");
    Veldrin::Save::SaveChest back;
    std::string error;
    ASSERT_TRUE(plat::XmlSerializer::read(xml, "chests", back, error)) << error;
    ASSERT_TRUE(back.regions);
    EXPECT_EQ((*back.regions->Find("Island_1"))->Keys(), (std::vector<int>{5, 6}));
    EXPECT_EQ(plat::XmlSerializer::write(back, "chests"), xml);

    const std::string six = "<itemCount>6</itemCount>";
    // "6x" is no whole number, so chest 6 is dropped while the read as a whole still succeeds and
    // chest 5 stays. The note names the entry by its position counted from one, hence "entry 2"
    // for id 6.
    xml.replace(xml.find(six), six.size(), "<itemCount>6x</itemCount>");
    ASSERT_TRUE(plat::XmlSerializer::read(xml, "chests", back, error)) << error;
    const auto& kept = *back.regions->Find("Island_1");
    EXPECT_EQ(kept->Keys(), std::vector<int>{5});
    ASSERT_EQ(kept->skipped.size(), 1u);
    EXPECT_NE(kept->skipped[0].find("entry 2"), std::string::npos);

    // A stack that reads as nothing is left out of its chest, which stays.
    const std::string five = "<SavePlayerItems>";
    // The empty stack goes before the first one in the text, which belongs to chest 5. The broken
    // count of chest 6 is still there, so this read leaves two notes: one for the stack and one
    // for the chest.
    xml.insert(xml.find(five), "<SavePlayerItems xsi:nil=\"true\" />");
    ASSERT_TRUE(plat::XmlSerializer::read(xml, "chests", back, error)) << error;
    const auto& mended = *back.regions->Find("Island_1");
    ASSERT_EQ(mended->Keys(), std::vector<int>{5});
    EXPECT_EQ((*mended->Find(5))->items.size(), 1u);
    EXPECT_EQ(mended->skipped.size(), 2u);
}

// A stored stack above its kind's limit (an older save, a hand-edited file) comes back as full stacks
// with nothing lost, up to a hundred stacks; a damaged count beyond that is clamped, with a line.
TEST_F(PlayerChestManagerTest, AStoredStackAboveItsLimitIsSplitAndADamagedCountClamped) {
    // 45 stews come back as 20 + 20 + 5, and INT_MAX is clamped to 100 * 20 = 2000. A hundred
    // stacks is far above the ten that Add allows, so reading a save doesn't apply the chest's own
    // limit. An item without a definition has no known limit and keeps its 500 in one stack. A
    // null line means that no note is expected.
    const struct {
        const char* what;
        int item, count;
        Stacks expected;
        const char* line;
    } cases[] = {
        {"within the limit", kStew, 20, {{kStew, 20}}, nullptr},
        {"above it", kStew, 45, {{kStew, 20}, {kStew, 20}, {kStew, 5}}, "split into 3 stacks"},
        {"limit 1", kAxe, 3, {{kAxe, 1}, {kAxe, 1}, {kAxe, 1}}, "split into 3 stacks"},
        {"no definition", kNoSuchItem, 500, {{kNoSuchItem, 500}}, nullptr},
        {"a damaged count", kStew, INT_MAX, Stacks(100, {kStew, 20}), "clamped to 100 stacks of 20"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Veldrin::Save::SaveChest record;
        record.regions = std::make_shared<PlayerChestManager::Regions>();
        auto table = std::make_shared<DropBoxTable>();
        auto box = std::make_shared<DropBox>();
        box->id = kChest;
        box->items.push_back(std::make_shared<SavePlayerItems>(entry(c.item, c.count)));
        table->Add(kChest, box);
        record.regions->Add("Island_1", table);
        Veldrin::Save::SaveChest back;
        std::string error;
        ASSERT_TRUE(
            plat::XmlSerializer::read(plat::XmlSerializer::write(record, "chests"), "chests", back, error))
            << error;
        const auto& read = *back.regions->Find("Island_1");
        Stacks got;
        for (const auto& stack : (*read->Find(kChest))->items) {
            got.emplace_back(stack->itemTemplateId, stack->itemCount);
        }
        EXPECT_EQ(got, c.expected);
        if (c.line) {
            // The skipped list also holds notes about stacks that were split or clamped, not only
            // about entries left out.
            ASSERT_EQ(read->skipped.size(), 1u);
            EXPECT_NE(read->skipped[0].find(c.line), std::string::npos) << read->skipped[0];
        } else {
            EXPECT_TRUE(read->skipped.empty());
        }
    }
}

// Collects the ids of opened chests for as long as it lives. The destructor takes the listener off
// again, so that no later event calls an object that is gone.
struct ChestOpenings {
    ChestOpenings() { Events::instance().AddListener(this, &ChestOpenings::On); }
    ~ChestOpenings() { Events::instance().RemoveListener(this, &ChestOpenings::On); }
    void On(EventPlayerChestOpen& e) { ids.push_back(e.id); }
    std::vector<int> ids;
};

// The chest placed on the island: its lid, its announcement and a stack stored and taken back.
TEST_F(PlayerChestManagerTest, TheIslandsChestOpensAfterASecondAndStoresAndGivesBack) {
    ASSERT_TRUE(loadScene("Island_1"));
    frames(2);
    PlayerChest* chest = eng::FindObjectOfType<PlayerChest>();
    ASSERT_NE(chest, nullptr);
    eng::Animator* lid = chest->GetComponent<eng::Animator>();
    ASSERT_NE(lid, nullptr);

    ChestOpenings heard;
    chest->Open();
    chest->Open();  // a second tap adds no second listener
    EXPECT_TRUE(lid->GetCurrentAnimatorStateInfo(0).IsName("Open"));
    // The announcement comes a second after opening: nothing at 0.9, and it has been heard by 0.9
    // + 0.2 = 1.1.
    step(0.9f);
    EXPECT_TRUE(heard.ids.empty());
    step(0.2f);
    ASSERT_FALSE(heard.ids.empty());
    const int id = heard.ids[0];
    EXPECT_EQ(id, chest->GetComponent<Veldrin::Building::BuildBlock>()->uniqueId);

    MyPlayer& player = MyPlayer::instance();
    player.items.Clear();
    player.AddItem("Mushroom_Stew", 12, "World", true);
    // The player's own store, not the fixture's manager.
    PlayerChestManager& store = player.playerChest;
    const ItemStack stack = player.items.Items.front();
    const std::shared_ptr<SavePlayerItems> record = PlayerItemsColection::ItemFoSave(*stack);
    ASSERT_TRUE(store.CheckAdd(id, *record));
    store.Add(id, *record);
    // The player's stack goes only after the chest has taken its copy, so a refusal by the fit
    // test above leaves the stew with the player.
    player.DeleteItem(stack);
    EXPECT_EQ(store.GetItemsCount(id), 1);
    EXPECT_EQ(player.items.GetItemCountByTemplateId("Mushroom_Stew"), 0);

    // The pointer is held on to because Delete needs this very entry, and the stack is handed to
    // the player before it leaves the chest.
    const std::shared_ptr<SavePlayerItems> stored = store.Get(id)->items.front();
    ASSERT_TRUE(player.CheckAddItem(stored->itemTemplateId, stored->itemCount));
    player.AddItem(stored, "Chest");
    store.Delete(id, stored);
    EXPECT_EQ(player.items.GetItemCountByTemplateId("Mushroom_Stew"), 12);
    EXPECT_EQ(store.GetItemsCount(id), 0);

    WorldEvents::LootClose();
    EXPECT_TRUE(lid->GetCurrentAnimatorStateInfo(0).IsName("Close"));
    // Closed, it no longer hears the windows close.
    lid->Play("Open");
    // The lid was set to "Open" by hand, so a listener still attached would show itself by moving
    // it to "Close" again.
    WorldEvents::LootClose();
    EXPECT_TRUE(lid->GetCurrentAnimatorStateInfo(0).IsName("Open"));
}

}  // namespace
