/*
 * Exercises the player's inventory: single stacks, the changes that raise events, the lookups, the
 * crafting check and the records made for saving. The fixture owns one bag and one event log; the
 * log is subscribed to the global event bus and looks into the bag while an event is being
 * delivered, which lets a case check when it was raised as well as what it carried. Cases usually
 * fill the bag silently, act on it, then compare event texts and object ids. Many put in a stack
 * whose item id has no definition, since such stacks stay in the bag and code walking it must cope
 * with a null itemInfo.
 */
#include "game/player/PlayerItemsColection.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/core/BuildSettings.h"
#include "game/core/DoOnMainThread.h"
#include "game/core/Events.h"
#include "game/core/ItemCollection.h"
#include "game/core/Localization.h"
#include "game/core/MyNetworkTime.h"
#include "game/core/ParseObjects.h"
#include "game/core/RecipeTemplate.h"
#include "game/core/SceneOption.h"
#include "game/core/WorldEvents.h"
#include "game/economy/PanelShop.h"
#include "game/persistence/SavePlayerItems.h"
#include "game/player/PanelInteraction.h"
#include "game/player/PlayerSound.h"
#include "game/world/ResourceAddItem.h"
#include "tests/game/player/PlayerFixture.h"
#include "tests/support/HeadlessFixture.h"

namespace {

// Item ids of the shipped content.
constexpr int kPrimalAxe = 101;      // Axe, ATTACK 5
constexpr int kStoneAxe = 102;       // Axe, ATTACK 8, durability 640
constexpr int kPrimalPickaxe = 111;  // Pickaxe
constexpr int kStoneLance = 221;     // BothArm
constexpr int kWoodenBow = 231;      // BothArm, shoots
constexpr int kStoneArrow = 301;     // Quiver
constexpr int kLeatherHelmet = 401;  // Head
constexpr int kWoodenShield = 461;   // LeftArm
constexpr int kRedBerries = 502;     // food: FOOD action
constexpr int kCookedMeat = 512;     // food: FOOD and HP actions
constexpr int kWood = 701;
constexpr int kStone = 702;
// An id the shipped data does not define; a stack made with it has a null itemInfo but still
// remembers the id.
constexpr int kNoSuchId = 99999;

// Notes every item event in arrival order, with what the listener saw of the list at that moment.
struct ItemEventLog {
    // Must be set before events arrive if the log is to judge list positions; while it is null,
    // counts note false and deletes read as "present".
    const PlayerItemsColection* bag = nullptr;
    std::vector<std::string> seen;
    // Shares ownership of the stacks, so a deleted one can still be examined after the bag has let
    // go of it.
    std::vector<ItemStack> stacks;
    std::vector<bool> countWasLast;  // per count event: the stack was already the list's last

    void note(const std::string& what, const ItemStack& stack) {
        seen.push_back(what);
        stacks.push_back(stack);
    }
    void OnCount(EventItemUpdateCount& e) {
        countWasLast.push_back(bag && !bag->Items.empty() && bag->Items.back() == e.item);
        note("count " + std::to_string(e.delta), e.item);
    }
    void OnDurability(EventItemUpdateDurability& e) { note("durability", e.item); }
    void OnEquip(EventItemEqip& e) { note("equip", e.item); }
    void OnQuick(EventQuickItemEqip& e) { note("quick", e.item); }
    void OnDelete(EventItemDelete& e) {
        // Looked up by object id, so another stack with the same id would make a finished removal
        // read as "present"; the delete cases give their stacks distinct ids.
        const bool gone = bag && !bag->GetItemById(e.item->itemObjectId);
        note(std::string("delete") + (gone ? " gone" : " present"), e.item);
    }
};

class PlayerItemsColectionTest : public test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        Events::ResetForTests();
        BuildSettings::SetDebugForTests(true);
        engine().scenes().CreateScene("Main");
        // The component that writes queued log lines needs a scene to live in, and the frame after
        // it lets it start before a case runs.
        eng::GameObject::Create("MainThread")->AddComponent<DoOnMainThread>();
        frames(1);
        // Set before the listeners are added, so that the first event already finds the bag.
        events.bag = &bag;
        auto& bus = Events::instance();
        bus.AddListener(&events, &ItemEventLog::OnCount);
        bus.AddListener(&events, &ItemEventLog::OnDurability);
        bus.AddListener(&events, &ItemEventLog::OnEquip);
        bus.AddListener(&events, &ItemEventLog::OnQuick);
        bus.AddListener(&events, &ItemEventLog::OnDelete);
    }
    void TearDown() override {
        // The bus was given the address of the `events` member, and the listeners are not removed
        // one by one, so the bus is reset while that member still exists.
        Events::ResetForTests();
        HeadlessTest::TearDown();
    }

    // Fills the bag without leaving a trace in the log: the stack is added silently and the
    // equipped flag is written straight to the field, not through UpdateItemEquipped.
    ItemStack add(int objectId, int itemId, int count, bool equipped = false) {
        ItemStack stack = bag.AddItemSilently(objectId, itemId, count);
        stack->isEquipped = equipped;
        return stack;
    }
    std::shared_ptr<ItemTemplate> definition(int id) {
        return ParseObjects::instance().items()->GetTemplate(id);
    }
    // Developer log lines are written at the next main-thread pass (every 0.1 s).
    bool logged(const std::string& fragment) {
        // Twice the writing interval, so lines queued so far have been written when this returns;
        // later checks on the same batch can read the log directly.
        step(0.2f);
        return log.contains(fragment);
    }
    // Dereferences the stacks without a check, so the list must hold no null.
    static std::vector<int> objectIds(const std::vector<ItemStack>& stacks) {
        std::vector<int> ids;
        for (const ItemStack& s : stacks) {
            ids.push_back(s->itemObjectId);
        }
        return ids;
    }

    PlayerItemsColection bag;
    ItemEventLog events;
};

// ---- the stack ----

TEST_F(PlayerItemsColectionTest, StackTakesItsDefinitionFromTheRegistryOrStaysWithoutOne) {
    PlayerItemsTemplate axe(7, kStoneAxe, 1);
    EXPECT_EQ(axe.itemInfo, definition(kStoneAxe));  // shared, not copied
    EXPECT_EQ(axe.itemObjectId, 7);
    EXPECT_EQ(axe.itemCount, 1);
    EXPECT_EQ(axe.itemDurability, 640);
    EXPECT_FALSE(axe.isEquipped);

    PlayerItemsTemplate lost(8, kNoSuchId, 3);
    EXPECT_EQ(lost.itemInfo, nullptr);
    EXPECT_EQ(lost.itemDurability, 0);
    EXPECT_EQ(lost.GetDurabilityLocalization(), "");
    EXPECT_EQ(lost.GetInfoLocalization(), "");
    // A record of it still names the item, so a chest keeps it for when the definition returns.
    EXPECT_EQ(lost.ItemFoSave()->itemTemplateId, kNoSuchId);
    // The clone has no definition to take the id from either, so the id has to be copied along
    // with the other fields.
    EXPECT_EQ(lost.Clone()->ItemFoSave()->itemTemplateId, kNoSuchId);
}

TEST_F(PlayerItemsColectionTest, CloneAndRecordCopyTheFieldsButARecordIsNeverEquipped) {
    PlayerItemsTemplate bow(12, kWoodenBow, 1);
    // 250 differs from what a new bow would get from its definition, so a copy that refilled its
    // durability would be caught.
    bow.UpdateItem(1, 250, true);

    ItemStack copy = bow.Clone();
    EXPECT_NE(copy.get(), &bow);
    EXPECT_EQ(copy->itemInfo, bow.itemInfo);
    EXPECT_EQ(copy->itemObjectId, 12);
    EXPECT_EQ(copy->itemDurability, 250);
    EXPECT_TRUE(copy->isEquipped);

    // The member function and the static function taking a stack must give the same record, so one
    // set of checks covers both.
    for (const auto& record : {bow.ItemFoSave(), PlayerItemsColection::ItemFoSave(bow)}) {
        EXPECT_EQ(record->itemTemplateId, kWoodenBow);
        EXPECT_EQ(record->itemObjectId, 12);
        EXPECT_EQ(record->itemCount, 1);
        EXPECT_EQ(record->itemDurability, 250);
        EXPECT_FALSE(record->isEquipped);
    }
}

TEST_F(PlayerItemsColectionTest, CompareToPutsEquippedFirstWhateverTheCounts) {
    // The counts 5, 40 and 1 would give different answers if they mattered; two stacks with the
    // same equipped flag compare as 0.
    PlayerItemsTemplate quiver(1, kStoneArrow, 5), spare(2, kStoneArrow, 40), other(3, kStoneArrow, 1);
    quiver.isEquipped = true;
    EXPECT_EQ(quiver.CompareTo(spare), -1);
    EXPECT_EQ(spare.CompareTo(quiver), 1);
    EXPECT_EQ(spare.CompareTo(other), 0);
    other.isEquipped = true;
    EXPECT_EQ(quiver.CompareTo(other), 0);
}

TEST_F(PlayerItemsColectionTest, TextForms) {
    PlayerItemsTemplate axe(7, kStoneAxe, 1);
    axe.UpdateItem(1, 320, true);
    EXPECT_EQ(axe.ToString(),
              "\n itemInfo: Stone_Axe (102)\n itemObjectId: 7\n itemCount: 1\n itemDurability: 320\n "
              "isEquipped: True");

    Localization::instance().SetLanguage("EN", false);
    const std::string label = axe.GetDurabilityLocalization();
    // The label reads current over maximum: 320 left from the stack, 640 from its definition.
    EXPECT_EQ(label, Localization::GetText("#GameDurability") + " 320/640");
    // The info box: the description first, the stack's own durability last, nothing blank around it.
    const std::string info = axe.GetInfoLocalization();
    const std::string description = axe.itemInfo->GetDescriptionLocalization();
    // A match at position 0 means that the text begins with the description.
    EXPECT_EQ(info.rfind(description, 0), 0u) << info;
    // Has to stop the test: with a shorter text the subtraction below would wrap round and substr
    // would throw.
    ASSERT_GE(info.size(), label.size());
    EXPECT_EQ(info.substr(info.size() - label.size()), label);
    EXPECT_NE(info.find(axe.itemInfo->GetStatsLocalization()), std::string::npos);
}

// ---- changes and their events ----

TEST_F(PlayerItemsColectionTest, AddItemAppendsAndAnnouncesTheWholeCount) {
    add(1, kWood, 10);
    ItemStack stone = bag.AddItem(2, kStone, 7);
    ASSERT_EQ(bag.Items.size(), 2u);
    EXPECT_EQ(bag.Items.back(), stone);
    // The text shows the stack's own 7, not the 17 items now in the bag, and the wood added
    // silently left no entry.
    EXPECT_EQ(events.seen, (std::vector<std::string>{"count 7"}));
    // The stack was already at the end of the list when its event came, so a listener can find it
    // in the bag.
    EXPECT_EQ(events.countWasLast, (std::vector<bool>{true}));
    EXPECT_EQ(events.stacks.front(), stone);

    bag.UpdateItemCount(stone, 3);
    // The delta is new minus old: 3 - 7 = -4.
    EXPECT_EQ(events.seen.back(), "count -4");
    EXPECT_EQ(stone->itemCount, 3);

    events.seen.clear();
    bag.AddItemSilently(3, kStone, 2);
    EXPECT_TRUE(events.seen.empty());
}

TEST_F(PlayerItemsColectionTest, FirstToolsRefreshTheShopIndicator) {
    // The badge is refreshed with a menu and its shop only. A refresh shows the gold bank's mark (its
    // free video was never taken); each step hides the mark first, so a mark shown again is a refresh.
    MyNetworkTime::useForTests(plat::DateTime(2026, 12, 18, 10, 0, 0, 0, plat::DateTimeKind::Utc));
    auto* menu = eng::GameObject::Create("Menu")->AddComponent<SceneOption>();
    auto* shop = eng::GameObject::Create("Shop")->AddComponent<Veldrin::Interface::Game::Shop::PanelShop>();
    shop->GoldIndicator = eng::GameObject::Create("GoldMark");
    menu->panelShop = shop;
    eng::GameObject::Create("PanelInteraction")->AddComponent<PanelInteraction>();
    // Hides the mark, runs the action and reports whether the mark came back, so each call stands
    // on its own.
    const auto refreshed = [&](const std::function<void()>& act) {
        shop->GoldIndicator->SetActive(false);
        act();
        return shop->GoldIndicator->activeSelf();
    };
    EXPECT_FALSE(refreshed([&] { bag.AddItem(1, kWood, 5); }));
    EXPECT_FALSE(refreshed([&] { bag.AddItemSilently(2, kPrimalAxe, 1); })) << "silent: no refresh either";
    EXPECT_TRUE(refreshed([&] { bag.AddItem(3, kPrimalAxe, 1); }));
    EXPECT_TRUE(refreshed([&] { bag.AddItem(4, kPrimalPickaxe, 1); }));
    EXPECT_TRUE(refreshed([&] { bag.DeleteItem(bag.Items.front()); })) << "every delete refreshes it";
    // Undone by hand here; the checks above are EXPECTs, so a failing one still lets the test
    // reach this line.
    MyNetworkTime::resetForTests();
}

TEST_F(PlayerItemsColectionTest, UpdateItemRaisesOneEventPerChangedValueInFixedOrder) {
    ItemStack axe = add(5, kStoneAxe, 7);
    // The same count, durability and flag as before, so nothing has changed and no event is due.
    bag.UpdateItem(axe, 7, 640, false);
    EXPECT_TRUE(events.seen.empty());

    // The count goes from 7 to 3, the durability from 640 to 600 and the flag to true, giving
    // three events in that order.
    bag.UpdateItem(axe, 3, 600, true);
    EXPECT_EQ(events.seen, (std::vector<std::string>{"count -4", "durability", "equip"}));
    EXPECT_EQ(axe->itemCount, 3);
    EXPECT_EQ(axe->itemDurability, 600);
    EXPECT_TRUE(axe->isEquipped);

    events.seen.clear();
    bag.UpdateItem(5, 3, 590, true);  // by object id: only the durability differs
    EXPECT_EQ(events.seen, (std::vector<std::string>{"durability"}));

    events.seen.clear();
    // An unknown object id and a null stack are both ignored: no event and no crash.
    bag.UpdateItem(404, 1, 1, false);
    bag.UpdateItem(nullptr, 1, 1, false);
    bag.UpdateItemCount(nullptr, 1);
    bag.UpdateItemDurability(nullptr, 1);
    bag.UpdateItemEquipped(nullptr, true);
    bag.UpdateQuickItemEquipped(nullptr, true);
    EXPECT_TRUE(events.seen.empty());
}

TEST_F(PlayerItemsColectionTest, QuickEquipRaisesItsOwnEventOnlyOnChange) {
    ItemStack pick = add(1, kPrimalPickaxe, 1);
    bag.UpdateQuickItemEquipped(pick, true);
    // The flag is already true, so this repeat is silent; the three calls give two events, and
    // neither is the ordinary "equip".
    bag.UpdateQuickItemEquipped(pick, true);
    bag.UpdateQuickItemEquipped(pick, false);
    EXPECT_EQ(events.seen, (std::vector<std::string>{"quick", "quick"}));
    EXPECT_FALSE(pick->isEquipped);
}

TEST_F(PlayerItemsColectionTest, DeleteItemBreaksEquippedOnesAndAnnouncesAfterRemoval) {
    // With a player sound in the scene, each request leaves a log line that can be counted; this
    // one has no slots filled.
    eng::GameObject::Create("Player")->AddComponent<PlayerSound>();
    add(1, kWood, 5);
    ItemStack axe = add(2, kStoneAxe, 1, true);
    add(3, kStone, 5);

    // Erasing shifts the list under this very reference, so DeleteItem has to keep hold of the
    // stack to announce the right one.
    bag.DeleteItem(bag.Items[0]);  // an element of the list itself
    EXPECT_EQ(test::soundsAskedFor(log, "Breakitem"), 0);
    bag.DeleteItem(axe);
    // One more than before: the worn axe asked for the break sound, the unworn wood did not.
    EXPECT_EQ(test::soundsAskedFor(log, "Breakitem"), 1);
    EXPECT_EQ(events.seen, (std::vector<std::string>{"delete gone", "delete gone"}));
    EXPECT_EQ(objectIds(bag.Items), (std::vector<int>{3}));

    // Not ours: nothing removed, nothing announced.
    events.seen.clear();
    // Same object id, item and count as the stack in the bag, but a different object: deletion
    // goes by identity, so the bag's own stack stays.
    bag.DeleteItem(std::make_shared<PlayerItemsTemplate>(3, kStone, 5));
    bag.DeleteItem(nullptr);
    EXPECT_TRUE(events.seen.empty());
    EXPECT_EQ(bag.Items.size(), 1u);
    EXPECT_TRUE(logged("DeleteItem: the stack is not in the inventory (object id 3)"));
}

TEST_F(PlayerItemsColectionTest, DeleteNotEqipKeepsWornStacksInOrder) {
    add(1, kWood, 5);
    add(2, kStoneAxe, 1, true);
    add(3, kStone, 5);
    add(4, kLeatherHelmet, 1, true);
    bag.DeleteNotEqip();
    EXPECT_EQ(objectIds(bag.Items), (std::vector<int>{2, 4}));
    // The unworn stacks are announced one by one in list order, while 2 and 4 keep their places.
    EXPECT_EQ(objectIds(events.stacks), (std::vector<int>{1, 3}));

    bag.Clear();
    EXPECT_TRUE(bag.Items.empty());
    // Still the two deletions from above, so emptying the bag added nothing.
    EXPECT_EQ(events.seen.size(), 2u);  // Clear is silent
}

TEST_F(PlayerItemsColectionTest, LoadItemRebuildsFromCurrentDefinitionsAndAnnouncesOnlyEquipping) {
    add(50, kWood, 99);  // replaced by the load

    // As read from a save: each stack carries its own copy of an old definition.
    auto saved = [](int objectId, int itemId, int count, int durability, bool equipped) {
        // Built without an item id, so its definition is a private copy with a stale name and
        // stack size, which the load must replace.
        auto stack = std::make_shared<PlayerItemsTemplate>();
        stack->itemInfo = std::make_shared<ItemTemplate>();
        stack->itemInfo->itemId = itemId;
        stack->itemInfo->itemName = "Stale_Copy";
        stack->itemInfo->max_stack = 999;
        stack->UpdateItem(count, durability, equipped);
        stack->itemObjectId = objectId;
        return stack;
    };
    // The null entry is skipped. Stacks 1 and 4 are both marked as worn, but 4 has no definition,
    // so a single "equip" is expected.
    bag.LoadItem({saved(1, kStoneAxe, 1, 123, true), saved(2, kWood, 40, 0, false),
                  saved(3, kStoneArrow, 30, 0, false), nullptr, saved(4, kNoSuchId, 2, 0, true)});

    EXPECT_EQ(objectIds(bag.Items), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(events.seen, (std::vector<std::string>{"equip"}));
    // The event carries the stack now in the bag, not the one passed in from the save.
    EXPECT_EQ(events.stacks.front(), bag.Items[0]);
    EXPECT_EQ(bag.Items[0]->itemInfo, definition(kStoneAxe));
    // The definition comes from the registry but the wear comes from the save: 123, not the 640 of
    // a new axe.
    EXPECT_EQ(bag.Items[0]->itemDurability, 123);
    EXPECT_TRUE(bag.Items[0]->isEquipped);
    EXPECT_EQ(bag.Items[1]->itemCount, 40);
    // An item the design data no longer has stays, without a definition and without an announcement.
    EXPECT_EQ(bag.Items[3]->itemInfo, nullptr);
    EXPECT_EQ(bag.Items[3]->ItemTemplateId(), kNoSuchId);
    EXPECT_TRUE(logged("LoadItem: no item definition with id 99999"));

    // Reloading the bag from its own list keeps it whole.
    const ItemStack before = bag.Items[0];
    // The argument is the very list being replaced, so clearing it before reading it would lose
    // the whole bag.
    bag.LoadItem(bag.Items);
    EXPECT_EQ(objectIds(bag.Items), (std::vector<int>{1, 2, 3, 4}));
    // Even a reload from itself makes new stack objects, so pointers taken before a load no longer
    // refer to the bag's contents.
    EXPECT_NE(bag.Items[0], before);
    // On this second load the stack had no definition to begin with, so the id must come from the
    // stack itself.
    EXPECT_EQ(bag.Items[3]->ItemTemplateId(), kNoSuchId);
}

// ---- queries ----

TEST_F(PlayerItemsColectionTest, LookupsByIdNameAndTypeSkipStacksWithoutDefinition) {
    // Placed first, so a lookup that reads the definition without a null check fails before it
    // reaches the others.
    add(1, kNoSuchId, 9);
    add(2, kStoneArrow, 20);
    add(3, kWood, 5);
    add(4, kStoneArrow, 15, true);

    EXPECT_EQ(bag.GetItemById(1)->itemObjectId, 1);
    EXPECT_EQ(bag.GetItemById(77), nullptr);
    std::vector<int> ids{4, 77, 1, 0, -5};
    // The vector is changed in place and the same one is returned; ids not found in the bag, here
    // 77 and -5, become 0 while the positions stay.
    EXPECT_EQ(&bag.CheckItemId(ids), &ids);
    EXPECT_EQ(ids, (std::vector<int>{4, 0, 1, 0, 0}));

    EXPECT_EQ(bag.GetItemWithName("Stone_Arrow")->itemObjectId, 2);
    // The stack without a definition has no name, and an empty search must not match it.
    EXPECT_EQ(bag.GetItemWithName(""), nullptr);
    EXPECT_EQ(objectIds(bag.GetItemsWithName("Stone_Arrow")), (std::vector<int>{2, 4}));
    // Both stacks count, 20 + 15, whether worn or not.
    EXPECT_EQ(bag.GetItemsCountWithName("Stone_Arrow"), 35);
    EXPECT_EQ(bag.GetItemCountByTemplateId("Stone_Arrow"), 35);
    EXPECT_EQ(bag.GetItemCountByTemplateId(kStoneArrow), 35);
    EXPECT_EQ(bag.GetItemsCountWithName("Bone"), 0);
    EXPECT_EQ(bag.GetItemCountByTemplateId(kNoSuchId), 0);
    EXPECT_TRUE(logged("GetItemCountByTemplateId: no item definition with id 99999"));

    EXPECT_EQ(bag.GetSubtypeCountByTemplateSubtype(WeaponType::Ammunition), 35);
    EXPECT_EQ(bag.GetSubtypeCountByTemplateSubtype(WeaponType::None), 0);  // the lost stack is no type
    EXPECT_EQ(bag.GetItemType(WeaponType::Resource)->itemObjectId, 3);
    EXPECT_EQ(bag.GetItemType(WeaponType::Egg), nullptr);
}

TEST_F(PlayerItemsColectionTest, BestToolPrefersStrictlyGreaterAttackElseTheEarlier) {
    // With nothing in the bag the answer is null, which callers have to expect.
    EXPECT_EQ(bag.GetMaxItemByTemplateSubtype(WeaponType::Axe), nullptr);
    add(1, kPrimalPickaxe, 1);  // same ATTACK, other type
    add(2, kStoneAxe, 1);
    add(3, kStoneAxe, 1);
    // Stacks 2 and 3 tie at ATTACK 8, so the earlier one stays.
    EXPECT_EQ(bag.GetMaxItemByTemplateSubtype(WeaponType::Axe)->itemObjectId, 2);
    add(4, kPrimalAxe, 1);
    EXPECT_EQ(bag.GetMaxItemByTemplateSubtype(WeaponType::Axe)->itemObjectId, 2);
    // Put at the front without an event: the weaker axe, ATTACK 5, is now met first and must give
    // way to stack 2 with 8.
    bag.Items.insert(bag.Items.begin(), std::make_shared<PlayerItemsTemplate>(5, kPrimalAxe, 1));
    EXPECT_EQ(bag.GetMaxItemByTemplateSubtype(WeaponType::Axe)->itemObjectId, 2);
}

TEST_F(PlayerItemsColectionTest, MergedViewSumsPerItemWithoutTouchingTheBag) {
    add(1, kStoneArrow, 5);
    add(2, 302, 2);  // Bone_Arrow
    add(3, kWood, 50);
    add(4, kStoneArrow, 4);
    // The two stacks of stone arrows become one entry of 5 + 4 = 9 at the place of the first; the
    // wood is left out.
    const auto merged = bag.GetItemsTypeWithStack(WeaponType::Ammunition);
    ASSERT_EQ(merged.size(), 2u);
    EXPECT_EQ(merged[0]->itemInfo->itemId, kStoneArrow);
    EXPECT_EQ(merged[0]->itemCount, 9);
    EXPECT_EQ(merged[1]->itemInfo->itemId, 302);
    EXPECT_EQ(merged[1]->itemCount, 2);
    // The entry is a separate stack; summing into the bag's own would have turned its 5 into 9,
    // which the checks below would show.
    EXPECT_NE(merged[0], bag.Items[0]);
    EXPECT_EQ(bag.Items[0]->itemCount, 5);
    EXPECT_EQ(bag.Items[3]->itemCount, 4);
}

TEST_F(PlayerItemsColectionTest, SlotsAndArms) {
    add(1, kNoSuchId, 1, true);
    add(2, kStoneLance, 1, true);
    add(3, kStoneAxe, 1, false);
    add(4, kLeatherHelmet, 1, true);
    add(5, kWoodenShield, 1, true);

    // Axe 3 belongs in the right hand but is not worn, so it does not count.
    EXPECT_EQ(bag.GetItemInMainArm()->itemObjectId, 2);  // no right-hand stack worn: the two-handed one
    EXPECT_EQ(bag.GetItemInLeftArm()->itemObjectId, 5);
    // The lance takes both hands as the bow does but does not shoot, so the slot alone cannot
    // decide this.
    EXPECT_FALSE(bag.ShootingWeaponIsEqiped());
    add(6, kStoneAxe, 1, true);
    EXPECT_EQ(bag.GetItemInMainArm()->itemObjectId, 6);  // the right hand wins over both hands

    // Lists what fits the slot, worn or not, whereas GetItemInSlot below passes over the unworn
    // axe 3 and returns 6.
    EXPECT_EQ(objectIds(bag.GetItemsForSlot(EquipedSlot::RightArm)), (std::vector<int>{3, 6}));
    EXPECT_EQ(bag.GetItemInSlot(EquipedSlot::RightArm)->itemObjectId, 6);
    EXPECT_TRUE(bag.GetItemInSlotEqiped(EquipedSlot::Head));
    EXPECT_FALSE(bag.GetItemInSlotEqiped(EquipedSlot::Body));
    // The worn stack without a definition is included here, but not once slots are asked for, as
    // it has none.
    EXPECT_EQ(objectIds(bag.GetItemsEqip()), (std::vector<int>{1, 2, 4, 5, 6}));
    EXPECT_EQ(objectIds(bag.GetItemsEqip({EquipedSlot::Head, EquipedSlot::LeftArm})),
              (std::vector<int>{4, 5}));
    // Arms means left, right and both together, so the helmet drops out.
    EXPECT_EQ(objectIds(bag.GetItemsEqipOnArms()), (std::vector<int>{2, 5, 6}));
    EXPECT_EQ(objectIds(bag.GetItemsUneqip()), (std::vector<int>{3}));

    bag.UpdateItemEquipped(bag.GetItemById(2), false);
    add(7, kWoodenBow, 1, true);
    // The bow counts although axe 6 is still worn in the right hand.
    EXPECT_TRUE(bag.ShootingWeaponIsEqiped());
}

TEST_F(PlayerItemsColectionTest, FoodAndQuickBarQueries) {
    add(1, kNoSuchId, 1);
    add(2, kWood, 10);
    add(3, kCookedMeat, 2);
    add(4, kRedBerries, 5);
    add(5, kStoneArrow, 5);
    // Meat and berries both have a FOOD action; the earlier stack is returned, not the larger one.
    EXPECT_EQ(bag.GetItemWithStat(StatEnum::FOOD)->itemObjectId, 3);
    EXPECT_EQ(bag.GetItemWithStat(StatEnum::HP)->itemObjectId, 3);
    EXPECT_EQ(bag.GetItemWithStat(StatEnum::OXYGEN), nullptr);
    // Food and arrows qualify, while wood and the stack without a definition do not.
    EXPECT_EQ(objectIds(bag.GetItemsForFastInventory()), (std::vector<int>{3, 4, 5}));
}

TEST_F(PlayerItemsColectionTest, CheckCraftNeedsEveryIngredientTimesTheMultiplier) {
    // With 3 wood and 2 + 2 stone, one Primal_Axe needs 2 of each and passes; two need 4 wood and
    // fail.
    add(1, kWood, 3);
    add(2, kStone, 2);
    add(3, kStone, 2);  // counts of several stacks add up

    struct Case {
        const char* recipe;
        int mul;
        bool expected;
    };
    // Primal_Axe: Wood 2, Stone 2. Rope: Fiber 3.
    const Case cases[] = {
        {"Primal_Axe", 1, true}, {"Primal_Axe", 2, false},     {"Rope", 1, false},
        {"Rope", 0, true},       {"No_Such_Recipe", 0, false}, {"Primal_Axe", INT_MAX, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bag.CheckCraft(c.recipe, c.mul), c.expected) << c.recipe << " x" << c.mul;
    }
    RecipeTemplate empty;
    // A recipe without ingredients can be crafted, while a null recipe cannot.
    EXPECT_TRUE(bag.CheckCraft(&empty, 5));
    EXPECT_FALSE(bag.CheckCraft(nullptr, 1));
}

TEST_F(PlayerItemsColectionTest, PrintItemWritesOneLinePerStack) {
    add(1, kWood, 3);
    add(2, kNoSuchId, 1);
    bag.PrintItem();
    EXPECT_TRUE(logged(" itemObjectId 1 itemCount 3 itemName Wood"));
    // A stack without a definition still gets its line, with nothing after itemName; the step
    // inside logged() has already brought it into the log.
    EXPECT_TRUE(log.contains(" itemObjectId 2 itemCount 1 itemName "));
}

// ---- records ----

TEST_F(PlayerItemsColectionTest, RecordsOfTheBagKeepOrderAndDropTheEquippedFlag) {
    // Wear is set by hand to 300, so a record that took the definition's 640 would show.
    add(1, kStoneAxe, 1, true)->itemDurability = 300;
    add(2, kWood, 40);
    const auto records = bag.GetListForSave();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]->itemTemplateId, kStoneAxe);
    EXPECT_EQ(records[0]->itemObjectId, 1);
    EXPECT_EQ(records[0]->itemDurability, 300);
    EXPECT_FALSE(records[0]->isEquipped);
    EXPECT_EQ(records[1]->itemTemplateId, kWood);
    EXPECT_EQ(records[1]->itemCount, 40);
    // A null stack is dropped from the result rather than turned into an empty record.
    EXPECT_EQ(PlayerItemsColection::ItemFoSave(std::vector<ItemStack>{bag.Items[1], nullptr}).size(), 1u);
}

TEST_F(PlayerItemsColectionTest, AwardRecordsComeFromTheDefinitionAndRefuseBadInput) {
    auto check = [](const std::vector<std::shared_ptr<SavePlayerItems>>& got, int itemId, int count,
                    int durability) {
        // Stops just this lambda on failure, which is enough to keep got[0] from being read on an
        // empty list.
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0]->itemTemplateId, itemId);
        // An award does not belong to a bag yet, so its object id is 0.
        EXPECT_EQ(got[0]->itemObjectId, 0);
        EXPECT_EQ(got[0]->itemCount, count);
        EXPECT_EQ(got[0]->itemDurability, durability);
        EXPECT_FALSE(got[0]->isEquipped);
    };
    // Two axes make one record with count 2, and the durability of 640 is not multiplied.
    check(PlayerItemsColection::ItemFoSave("Stone_Axe", 2), kStoneAxe, 2, 640);
    check(PlayerItemsColection::ItemFoSave(kWood, 12), kWood, 12, 0);

    // An unknown name or id and a count of zero or less give an empty list, so callers need no
    // null check on its elements.
    EXPECT_TRUE(PlayerItemsColection::ItemFoSave("Unobtainium", 1).empty());
    EXPECT_TRUE(PlayerItemsColection::ItemFoSave("Wood", 0).empty());
    EXPECT_TRUE(PlayerItemsColection::ItemFoSave("Wood", -3).empty());
    EXPECT_TRUE(PlayerItemsColection::ItemFoSave(kNoSuchId, 1).empty());
    EXPECT_TRUE(PlayerItemsColection::ItemFoSave(kWood, -1).empty());
    EXPECT_TRUE(logged("ItemTemplate is null Unobtainium"));
    EXPECT_TRUE(log.contains("ItemFoSave: Wood with count -3 skipped"));
    EXPECT_TRUE(log.contains("ItemFoSave: no item definition with id 99999"));

    // Of the five drops, Dragon_Scale is unknown and Wood and Bone have counts of 0 and -2; Hide
    // and Stone_Axe remain, in the order given.
    const auto drops = PlayerItemsColection::ItemFoSave(std::vector<ResourceAddItem>{
        {"Hide", 2}, {"Dragon_Scale", 1}, {"Wood", 0}, {"Stone_Axe", 1}, {"Bone", -2}});
    ASSERT_EQ(drops.size(), 2u);
    EXPECT_EQ(drops[0]->itemTemplateId, ParseObjects::instance().items()->GetIdByName("Hide"));
    EXPECT_EQ(drops[0]->itemCount, 2);
    check({drops[1]}, kStoneAxe, 1, 640);
    // These messages were queued after the earlier logged() call, so the log needs another step
    // before it can be read.
    EXPECT_TRUE(logged("ItemTemplate is null Dragon_Scale"));
    EXPECT_TRUE(log.contains("ItemFoSave: drop of Bone with count -2 skipped"));
}

}  // namespace
