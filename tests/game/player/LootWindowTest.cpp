#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/core/Localization.h"
#include "game/core/MApplication.h"
#include "game/persistence/SavePlayerItems.h"
#include "game/player/LootItemIconTemplate.h"
#include "game/player/PanelLoot.h"
#include "game/world/DropBox.h"
#include "tests/game/player/WindowFixture.h"
#include "tests/support/UiDriver.h"

namespace {

using Veldrin::Interface::Game::LootItemIconTemplate;
using Veldrin::Interface::Game::PanelLoot;

// The shipped loot window under a canvas, listening as the HUD makes it, and a loot bag on the ground.
class LootWindowTest : public test::WindowTest<PanelLoot> {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        placeWindow("prefabs/ui/PanelLoot", "PanelLoot", "UI_Controller");
        window->Init();
        stew = define("Stew50", EquipedSlot::Inventory, WeaponType::Resource, 50);
        newBag(3);
    }
    void TearDown() override {
        MApplication::pause(false);
        PlayerTest::TearDown();
    }

    // A bag on the ground that the next entries go into.
    void newBag(int id) {
        bag = std::make_shared<DropBox>();
        bag->id = id;
        player().dropBox.boxs.Add(id, bag);
    }
    void entry(int itemId, int count, int durability = 0) {
        auto record = std::make_shared<SavePlayerItems>();
        record->itemTemplateId = itemId;
        record->itemCount = count;
        record->itemDurability = durability;
        bag->items.push_back(record);
    }
    void open() { WorldEvents::LootOpenBox(bag); }
    // Leaves `free` bag cells empty.
    void freeCells(int free) { player().bag.size = static_cast<int>(player().items.Items.size()) + free; }
    bool tap(int i) {
        return test::clickToggle("Canvas/PanelLoot/Window/Scroll/Content/" +
                                 window->CurrentLootIcons[i]->gameObject()->name());
    }
    bool chosen(int i) { return window->CurrentLootIcons[i]->IsOn; }
    bool interactable(const eng::Ref<eng::Button>& b) { return b->interactable(); }

    std::shared_ptr<ItemTemplate> stew;
    std::shared_ptr<DropBox> bag;
};

TEST_F(LootWindowTest, OpeningPausesSizesTheContentAndShowsTheEntries) {
    for (int i = 0; i < 7; ++i) {
        entry(701, i + 1);  // Wood
    }
    entry(201, 1, 350);                    // a worn Stone_Sword
    bag->items.erase(bag->items.begin());  // 7 entries
    eng::GameObject* content = window->Content->gameObject();
    window->grid->constraintCount = 3;
    open();
    EXPECT_TRUE(window->isOpen);
    EXPECT_TRUE(MApplication::pause());
    EXPECT_TRUE(MApplication::fullMenu());
    ASSERT_EQ(window->CurrentLootIcons.size(), 7u);
    const float cellHeight = content->GetComponent<eng::GridLayoutGroup>()->cellSize.y;
    EXPECT_FLOAT_EQ(window->Content->sizeDelta().y, 3 * cellHeight);
    EXPECT_FLOAT_EQ(window->Content->sizeDelta().x, 0);
    EXPECT_EQ(window->CurrentLootIcons[0]->Count->text(), "2");
    EXPECT_FALSE(window->CurrentLootIcons[0]->Durability->gameObject()->activeSelf());
    ASSERT_TRUE(window->CurrentLootIcons[6]->Durability->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(window->CurrentLootIcons[6]->Durability->value(), 0.5f);
    EXPECT_EQ(window->FreeSlotsCount->text(), Localization::GetText("#FreeSlots") + "25");
    EXPECT_FALSE(interactable(window->TakeAllSelect));

    // A second bag while this one is open is ignored.
    auto other = std::make_shared<DropBox>();
    other->items = {bag->items[0]};
    WorldEvents::LootOpenBox(other);
    EXPECT_EQ(window->box, bag);
    EXPECT_EQ(window->CurrentLootIcons.size(), 7u);
}

TEST_F(LootWindowTest, ChoicesSpendAndGiveBackTheFreeCells) {
    for (int i = 0; i < 3; ++i) {
        entry(201, 1, 700);  // swords: each needs a cell
    }
    freeCells(2);
    open();
    EXPECT_FALSE(interactable(window->TakeAllButton)) << "three entries, two free cells";
    ASSERT_TRUE(tap(0));
    ASSERT_TRUE(tap(1));
    EXPECT_EQ(window->freeSlots, 0);
    EXPECT_TRUE(interactable(window->TakeAllSelect));
    ASSERT_TRUE(tap(2));
    EXPECT_FALSE(chosen(2)) << "no cell left for the third";
    EXPECT_FALSE(window->CurrentLootIcons[2]->gameObject()->GetComponent<eng::Toggle>()->isOn());
    EXPECT_EQ(window->SelectedLootItems.size(), 2u);

    ASSERT_TRUE(tap(0));  // released
    EXPECT_EQ(window->freeSlots, 1);
    EXPECT_EQ(window->FreeSlotsCount->text(), Localization::GetText("#FreeSlots") + "1");
    ASSERT_TRUE(tap(2));
    EXPECT_TRUE(chosen(2));
}

// Room = the stack limit less what the player has less the entry; at 0 or less the entry needs a cell.
TEST_F(LootWindowTest, AnEntryThatJoinsAPartlyFilledStackNeedsNoCell) {
    player().AddItemSilently("Stew50", 10);
    entry(stew->itemId, 30);  // 50 - 10 - 30 = 10: fits the stack
    entry(stew->itemId, 40);  // 50 - 10 - 40 = 0: counted as a cell
    entry(701, 20);           // Wood the player lacks, short of its limit of 100: no cell
    entry(701, 100);          // a whole stack's worth of it: one cell
    freeCells(1);
    open();
    ASSERT_TRUE(tap(0));
    EXPECT_EQ(window->freeSlots, 1);
    ASSERT_TRUE(tap(1));
    EXPECT_EQ(window->freeSlots, 0);
    ASSERT_TRUE(tap(2));
    EXPECT_TRUE(chosen(2));
    EXPECT_EQ(window->freeSlots, 0);
    ASSERT_TRUE(tap(3));
    EXPECT_FALSE(chosen(3));
}

TEST_F(LootWindowTest, TakingHandsTheChosenEntriesOverAndClosing) {
    entry(701, 20);
    entry(stew->itemId, 30);
    test::LootCloses closes;
    open();
    ASSERT_TRUE(tap(1));
    ASSERT_TRUE(test::clickButton("Canvas/PanelLoot/Window/BtnTakeSelected"));
    EXPECT_EQ(player().items.GetItemCountByTemplateId("Stew50"), 30);
    EXPECT_EQ(player().items.GetItemCountByTemplateId("Wood"), 0);
    ASSERT_EQ(bag->items.size(), 1u);
    EXPECT_FALSE(window->isOpen);
    EXPECT_FALSE(window->gameObject()->activeSelf());
    EXPECT_FALSE(MApplication::pause());
    EXPECT_FALSE(MApplication::fullMenu());
    EXPECT_EQ(closes.count, 1);
    EXPECT_TRUE(window->CurrentLootIcons.empty());

    open();
    ASSERT_TRUE(test::clickButton("Canvas/PanelLoot/Window/BtnTakeAll"));
    EXPECT_EQ(player().items.GetItemCountByTemplateId("Wood"), 20);
    EXPECT_EQ(player().dropBox.Get(3), nullptr) << "the emptied bag is gone";
    EXPECT_EQ(closes.count, 2);

    // Closing without taking also resumes the game.
    newBag(4);
    open();
    ASSERT_TRUE(test::clickButton("Canvas/PanelLoot/Window/BtnClose"));
    EXPECT_FALSE(MApplication::pause());
    EXPECT_EQ(closes.count, 3);
}

// A take is checked against the bag as it is now: an entry chosen before it left the bag, or a bag that
// is no longer on the ground, gives nothing a second time; entries merged in meanwhile are taken too.
TEST_F(LootWindowTest, ATakeFromABagThatChangedNeitherLosesNorDuplicates) {
    entry(701, 20);
    entry(stew->itemId, 30);
    open();
    ASSERT_TRUE(tap(0));
    ASSERT_TRUE(tap(1));
    player().GetDropBox(bag, {bag->items[0]});  // the wood leaves the bag meanwhile
    ASSERT_EQ(player().items.GetItemCountByTemplateId("Wood"), 20);
    window->TakeSelected();
    EXPECT_EQ(player().items.GetItemCountByTemplateId("Wood"), 20);
    EXPECT_EQ(player().items.GetItemCountByTemplateId("Stew50"), 30);

    // A drop merged into the open bag is part of what take-all takes.
    newBag(5);
    entry(701, 4);
    open();
    auto merged = std::make_shared<SavePlayerItems>();
    merged->itemTemplateId = stew->itemId;
    merged->itemCount = 6;
    player().dropBox.PlayerDropItem({merged}, bag->position);
    window->TakeAll();
    EXPECT_EQ(player().items.GetItemCountByTemplateId("Wood"), 24);
    EXPECT_EQ(player().items.GetItemCountByTemplateId("Stew50"), 36);

    // A bag the region dropped (a region change, say) while its window was open gives nothing.
    newBag(6);
    entry(701, 9);
    open();
    player().dropBox.Clear();
    window->TakeAll();
    EXPECT_EQ(player().items.GetItemCountByTemplateId("Wood"), 24);
    EXPECT_TRUE(log.contains("no longer on the ground"));
}

// Take-all into a bag that filled up after the window opened: what does not fit goes back to the ground,
// and nothing is lost or made twice.
TEST_F(LootWindowTest, ATakeIntoABagThatFilledMeanwhileKeepsEveryItem) {
    test::ItemLog events;
    entry(stew->itemId, 50);
    entry(stew->itemId, 20);
    entry(701, 30);
    freeCells(3);
    open();
    ASSERT_TRUE(interactable(window->TakeAllButton));
    player().AddItemSilently("Stone", 1);  // one of the free cells goes
    player().AddItemSilently("Flint", 1);
    window->TakeAll();
    window->TakeAll();
    int stews = player().items.GetItemCountByTemplateId("Stew50");
    int wood = player().items.GetItemCountByTemplateId("Wood");
    for (const auto& r : events.dropped) {
        stews += r->itemTemplateId == stew->itemId ? r->itemCount : 0;
        wood += r->itemTemplateId == 701 ? r->itemCount : 0;
    }
    for (const auto& [id, box] : player().dropBox.boxs) {
        for (const auto& r : box->items) {
            stews += r->itemTemplateId == stew->itemId ? r->itemCount : 0;
            wood += r->itemTemplateId == 701 ? r->itemCount : 0;
        }
    }
    EXPECT_FALSE(events.dropped.empty()) << "what no longer fits goes back to the ground";
    EXPECT_EQ(stews, 70);
    EXPECT_EQ(wood, 30);
}

}  // namespace
