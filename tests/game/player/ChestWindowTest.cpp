#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "game/core/MApplication.h"
#include "game/persistence/SavePlayerItems.h"
#include "game/player/PanelPlayerChest.h"
#include "game/player/PanelPlayerChestLeft.h"
#include "game/player/PanelPlayerChestRight.h"
#include "game/player/PanelPlayerChestRightSlotTemplate.h"
#include "game/world/DropBox.h"
#include "tests/game/player/WindowFixture.h"
#include "tests/support/UiDriver.h"

namespace {

using Veldrin::Interface::Game::PlayerChest::PanelPlayerChest;
using Veldrin::Interface::Game::PlayerChest::PanelPlayerChestRightSlotTemplate;

constexpr int kChest = 7;

// The shipped chest window under a canvas, listening as the HUD makes it; chest 7 is opened by its event.
class ChestWindowTest : public test::WindowTest<PanelPlayerChest> {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        placeWindow("prefabs/ui/PanelPlayerChest", "PanelPlayerChest", "UI_Controller");
        window->Init();
        stew = define("Stew50", EquipedSlot::Inventory, WeaponType::Resource, 50);
    }

    void open() { WorldEvents::PlayerChestOpen(kChest); }
    std::shared_ptr<DropBox> chest() { return player().playerChest.Get(kChest); }
    void putInChest(int itemId, int count) {
        auto record = std::make_shared<SavePlayerItems>();
        record->itemTemplateId = itemId;
        record->itemCount = count;
        chest()->items.push_back(record);
    }
    std::vector<int> chestCounts() {
        std::vector<int> out;
        for (const auto& r : chest()->items) {
            out.push_back(r->itemCount);
        }
        return out;
    }
    bool tapBag(int i) {
        return test::clickButton("Canvas/PanelPlayerChest/Left/Scroll/Content/" +
                                 name(window->left.get(), i));
    }
    bool tapChest(int i) {
        return test::clickButton("Canvas/PanelPlayerChest/Right/Scroll/Content/" +
                                 name(window->right.get(), i));
    }
    static std::string name(Veldrin::Interface::FillScrollBox* grid, int i) {
        return grid->childObject[i]->name();
    }
    bool interactable(Veldrin::Interface::FillScrollBox* grid, int i) {
        return grid->childObject[i]->GetComponent<eng::Button>()->interactable();
    }

    std::shared_ptr<ItemTemplate> stew;
};

TEST_F(ChestWindowTest, OpeningShowsTheBagAndAnEmptyChestAndClosingLetsTheLidDown) {
    player().AddItemSilently("Wood", 5);
    test::LootCloses closes;

    open();
    EXPECT_TRUE(window->gameObject()->activeSelf());
    EXPECT_EQ(window->id, kChest);
    EXPECT_TRUE(MApplication::fullMenu());
    EXPECT_FALSE(MApplication::pause()) << "the game runs on behind the chest";
    EXPECT_EQ(window->left->itemCountAll, player().bag.size);
    EXPECT_EQ(window->right->itemCountAll, PlayerChestManager::MAX_SIZE);
    EXPECT_EQ(window->right->childObject.size(), 10u);
    EXPECT_TRUE(interactable(window->left.get(), 0));
    EXPECT_FALSE(interactable(window->left.get(), 1));
    for (int i = 0; i < 10; ++i) {
        EXPECT_FALSE(interactable(window->right.get(), i)) << i;
    }

    ASSERT_TRUE(test::clickButton("Canvas/PanelPlayerChest/BtnClose"));
    EXPECT_FALSE(window->gameObject()->activeSelf());
    EXPECT_FALSE(MApplication::fullMenu());
    EXPECT_EQ(closes.count, 1);
    EXPECT_EQ(window->right->box, nullptr);
}

TEST_F(ChestWindowTest, AStackMovesInWholeTopsUpTheChestAndComesBackOut) {
    putInChest(stew->itemId, 40);
    player().AddItemSilently("Stew50", 30);
    open();
    ASSERT_TRUE(tapBag(0));
    EXPECT_EQ(chestCounts(), (std::vector<int>{50, 20}));
    EXPECT_TRUE(player().items.Items.empty());
    EXPECT_FALSE(interactable(window->left.get(), 0)) << "drawn again";

    // Taking a record out goes through the bag's rules: top-up first, then new cells.
    ASSERT_TRUE(tapChest(1));
    EXPECT_EQ(chestCounts(), (std::vector<int>{50}));
    EXPECT_EQ(player().items.GetItemCountByTemplateId("Stew50"), 20);
}

TEST_F(ChestWindowTest, MovesThatDoNotFitAreRefused) {
    // A full chest takes a stack only when it merges completely into the chest's own.
    for (int i = 0; i < 9; ++i) {
        putInChest(701, 100);  // Wood
    }
    putInChest(stew->itemId, 45);
    player().AddItemSilently("Stew50", 5);
    player().AddItemSilently("Stew50", 50);  // tops up to 50, then a second stack of 5
    ASSERT_EQ(player().items.Items.size(), 2u);
    open();
    ASSERT_TRUE(tapBag(0));  // 50 would need a new place
    EXPECT_EQ(player().items.Items.size(), 2u);
    ASSERT_TRUE(tapBag(1));  // 5 fills the 45 up
    EXPECT_EQ(player().items.Items.size(), 1u);
    EXPECT_EQ(chest()->items.back()->itemCount, 50);

    // Out of the chest: 40 onto a stack of 30 with no free cell would need a new one.
    chest()->items.back()->itemCount = 40;
    player().items.UpdateItemCount(player().items.Items[0], 30);
    player().bag.size = 1;
    window->ShowItems();
    ASSERT_TRUE(tapChest(9));
    EXPECT_EQ(chest()->items.size(), 10u);
    EXPECT_EQ(player().items.GetItemCountByTemplateId("Stew50"), 30);
}

TEST_F(ChestWindowTest, TheEquippedSwordGoesInUnequippedAndComesBackWithItsWear) {
    player().AddItemSilently("Stone_Sword", 1);
    const ItemStack sword = player().items.Items[0];
    player().items.UpdateItem(sword, 1, 321, false);
    player().EquipItem(sword, true);
    open();
    ASSERT_TRUE(tapBag(0));
    ASSERT_EQ(chest()->items.size(), 1u);
    EXPECT_FALSE(chest()->items[0]->isEquipped);
    EXPECT_EQ(chest()->items[0]->itemDurability, 321);
    EXPECT_TRUE(player().items.GetItemsEqip().empty());

    ASSERT_TRUE(tapChest(0));
    ASSERT_EQ(player().items.Items.size(), 1u);
    EXPECT_FALSE(player().items.Items[0]->isEquipped);
    EXPECT_EQ(player().items.Items[0]->itemDurability, 321);
    EXPECT_TRUE(chest()->items.empty());
}

// A cell drawn before the bag or the chest changed moves nothing that is no longer there.
TEST_F(ChestWindowTest, ATapOnAStaleCellNeitherLosesNorDuplicates) {
    player().AddItemSilently("Wood", 10);
    putInChest(stew->itemId, 5);
    open();
    const ItemStack wood = player().items.Items[0];
    const std::shared_ptr<SavePlayerItems> record = chest()->items[0];

    player().DeleteItem(wood);  // gone from the bag behind the window's back
    window->ToChest(wood);
    EXPECT_TRUE(chest()->items.size() == 1u && chest()->items[0] == record);

    player().playerChest.Delete(kChest, record);  // and the record from the chest
    window->ToInventory(record);
    EXPECT_TRUE(player().items.Items.empty());
    EXPECT_EQ(window->right->childObject[0]->GetComponent<PanelPlayerChestRightSlotTemplate>()->myItem,
              nullptr)
        << "the window shows the chest as it is now";
}

// The cells were drawn before the bag changed under them: a tap moves the stack as it is now, and every
// item stays in the bag or the chest.
TEST_F(ChestWindowTest, TapsOnABagThatChangedUnderTheCellsKeepEveryItem) {
    const auto total = [&] {
        int n = player().items.GetItemCountByTemplateId("Stew50");
        for (const auto& r : chest()->items) {
            n += r->itemTemplateId == stew->itemId ? r->itemCount : 0;
        }
        return n;
    };
    player().AddItemSilently("Stew50", 30);
    open();
    player().AddItemSilently("Stew50", 15);  // merged into the drawn stack
    ASSERT_TRUE(tapBag(0));
    EXPECT_EQ(chestCounts(), (std::vector<int>{45}));
    EXPECT_EQ(total(), 45);

    // The bag fills up behind the window: the record no longer fits and stays put, twice.
    player().AddItemSilently("Wood", 5);
    player().bag.size = 1;
    ASSERT_TRUE(tapChest(0));
    ASSERT_TRUE(tapChest(0));
    EXPECT_EQ(chestCounts(), (std::vector<int>{45}));
    EXPECT_EQ(total(), 45);

    // Room again: the record comes out once, however often its stale cell is tapped.
    player().bag.size = 5;
    const std::shared_ptr<SavePlayerItems> record = chest()->items[0];
    window->ToInventory(record);
    window->ToInventory(record);
    EXPECT_TRUE(chest()->items.empty());
    EXPECT_EQ(total(), 45);
}

}  // namespace
