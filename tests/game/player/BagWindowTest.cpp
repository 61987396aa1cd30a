/*
 * Drives the bag window, its delete and buy dialogs, the quick slots and the new-item notices
 * through real UI scenes, then checks both the widgets and the player's state. Stacks are put
 * straight into the player's items, the window is opened, and its button handlers are called
 * directly. Many cases change the bag behind the window's back, by a load, an equip or a use, to
 * check that a stale selection or slot does nothing. The quick-bar tests add the HUD scene over
 * the menu, while the notice tests load the HUD alone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/core/Balance.h"
#include "game/core/OptionTabs.h"
#include "game/core/PanelOption.h"
#include "game/core/SceneOption.h"
#include "game/player/PanelFastInventorySlot.h"
#include "game/player/PanelInventortBuyCell.h"
#include "game/player/PanelInventortDeleteItem.h"
#include "game/player/PanelInventory.h"
#include "game/player/PanelInventoryFast.h"
#include "game/player/PanelInventoryFastPanel.h"
#include "game/player/PanelInventoryFastSlot.h"
#include "game/player/PanelInventoySlotTemplate.h"
#include "game/player/PanelNewItem.h"
#include "game/player/PlayerSound.h"
#include "tests/game/player/PlayerFixture.h"

namespace {

using Veldrin::Interface::Game::Inventory::PanelInventortBuyCell;
using Veldrin::Interface::Game::Inventory::PanelInventortDeleteItem;
using Veldrin::Interface::Game::Inventory::PanelInventory;
using Veldrin::Interface::Game::Inventory::PanelInventoryFast;
using Veldrin::Interface::Game::Inventory::PanelInventoryFastPanel;
using Veldrin::Interface::Game::Inventory::PanelInventoySlotTemplate;
using Veldrin::Interface::Game::NewItem::PanelNewItem;

// Root of the bag page in the scene; path() puts it before the shorter names used in the tests.
constexpr const char* kPage = "OptionMenu/PanelOption/Pages/PageBag";

std::string path(const std::string& below) {
    return std::string(kPage) + "/" + below;
}

// False both for a missing object and for one that is hidden itself or through a parent, so a
// hidden dialog counts as closed.
bool activeAt(const std::string& p) {
    eng::GameObject* o = eng::GameObject::Find(p);
    return o && o->activeInHierarchy();
}

// Unlike activeAt, this needs the object and its Button to exist, since both are dereferenced.
bool interactable(const std::string& p) {
    return eng::GameObject::Find(p)->GetComponent<eng::Button>()->interactable();
}

// The bag window on the shipped content, opened on the Bag tab of the in-game menu, with item
// definitions of exact values.
class BagWindowTest : public test::PlayerTest {
protected:
    void SetUp() override {
        test::PlayerTest::SetUp();
        axe = define("TestAxe", EquipedSlot::RightArm, WeaponType::Axe, 1, 100);
        rock = define("TestRock", EquipedSlot::Inventory, WeaponType::Resource, 50);
        berry = define("TestBerry", EquipedSlot::Inventory, WeaponType::Food, 20);
        berry->properties.is_for_use = true;
        berry->actions = {ItemActions{StatEnum::FOOD, 5}};
        keepsake = define("TestKeepsake", EquipedSlot::Inventory, WeaponType::Special, 1);
        // This flag alone sets the keepsake apart as a stack that may not be dropped or trashed,
        // without it being equipped.
        keepsake->remove_type = false;
        ASSERT_TRUE(loadScene("UI_Option"));
        frames(3);  // the menu sets its pages up, then starts closed
    }

    // Has to run before a test uses window, which is null until then. The page is looked up again
    // on each call, after a frame in which the menu can show it.
    void open() {
        SceneOption::instance->panelOption->ShowGroup(OptionTabs::Bag);
        frames(1);
        window = eng::GameObject::Find(kPage)->GetComponent<PanelInventory>();
        ASSERT_NE(window, nullptr);
    }

    // A new object id for each call keeps the stacks apart even when the template is the same:
    // twenty calls with the rock give twenty stacks, not one large one.
    ItemStack add(const std::shared_ptr<ItemTemplate>& def, int count = 1) {
        return player().items.AddItemSilently(player().GetNewObjectId(), def->itemId, count);
    }

    // Selects the stack as a tap on its cell does.
    void select(const ItemStack& item) {
        // Cells are matched by the identity of the stack, not by its template, so two axes can be
        // told apart. Only the page now showing is searched, so the stack has to be on it.
        for (int i = 0; i < static_cast<int>(window->childObject.size()); ++i) {
            auto* cell = window->childObject[i]->GetComponent<PanelInventoySlotTemplate>();
            if (cell->myItem == item) {
                cell->_thisToogle->setIsOn(true);
                return;
            }
        }
        FAIL() << "the stack is not on the page";
    }

    // Counts the stack and free cells only. The ancillary cell and the add-cell place are separate
    // objects in the grid, which is why the last page of a full bag of 30 gives 0.
    int activeCells() const {
        int n = 0;
        for (const auto& cell : window->childObject) {
            n += cell->activeSelf() ? 1 : 0;
        }
        return n;
    }

    std::shared_ptr<ItemTemplate> axe, rock, berry, keepsake;
    PanelInventory* window = nullptr;
};

// One bag and the paging expected of it. An ancillary balance above 0 adds a cell of its own under
// the All filter, and countAll includes both that cell and the free ones.
struct PageCase {
    const char* what;
    int bagSize;
    int axes;
    int rocks;
    float ancillary;
    ItemInventoryType filter;
    int countAll;
    std::vector<int> cellsPerPage;  // its size is maxPage + 1
};

TEST_F(BagWindowTest, PagesHoldFifteenPlacesThenTheFreeCellsAndTheAddCellPlace) {
    // A page has 15 places, and the add-cell place takes one after the last cell. With 29 cells
    // the pages are 15 and 14 plus that place; with 30 it moves to a third page. The ancillary
    // cell uses a place too: 25 cells and it make 26, shown as 14 on page 0 and 11 on page 1. For
    // weapons, 2 axes and the 25 - 20 = 5 free cells make 7.
    const PageCase cases[] = {
        {"10 stacks in 25 cells", 25, 0, 10, 0, ItemInventoryType::All, 25, {15, 10}},
        {"a full bag of 29", 29, 0, 29, 0, ItemInventoryType::All, 29, {15, 14}},
        {"a full bag of 30: the last page is the add-cell place alone",
         30,
         0,
         30,
         0,
         ItemInventoryType::All,
         30,
         {15, 15, 0}},
        {"the ancillary cell takes page 0's first place", 25, 0, 20, 3, ItemInventoryType::All, 26, {14, 11}},
        {"a small bag with the ancillary cell: its free cells and no more",
         10,
         0,
         3,
         3,
         ItemInventoryType::All,
         11,
         {10}},
        {"weapons: 2 of 20 stacks plus 5 free cells, no ancillary cell",
         25,
         2,
         18,
         3,
         ItemInventoryType::Weapon,
         7,
         {7}},
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts each case with a new player, so stacks from the case before do not fill the bag.
        MyPlayer::NewGame();
        player().bag.size = c.bagSize;
        for (int i = 0; i < c.axes; ++i) {
            add(axe);
        }
        for (int i = 0; i < c.rocks; ++i) {
            add(rock, 3);
        }
        Balance::ancillary(c.ancillary);
        open();
        window->ClickBtnAllFilter(false);
        if (c.filter == ItemInventoryType::Weapon) {
            window->ClickBtnWeaponFilter(true);
        }
        EXPECT_EQ(window->itemCountAll, c.countAll);
        ASSERT_EQ(window->maxPage, static_cast<int>(c.cellsPerPage.size()) - 1);
        for (int page = 0; page <= window->maxPage; ++page) {
            SCOPED_TRACE("page " + std::to_string(page));
            // The filter leaves page 0 showing, so Next is pressed once before each later page.
            if (page > 0) {
                window->ClickBtnNextPage();
            }
            EXPECT_EQ(window->currentPage, page);
            EXPECT_EQ(activeCells(), c.cellsPerPage[page]);
            // The add-cell place and a disabled Next button both mark the last page and must agree
            // on it.
            const bool last = page == window->maxPage;
            EXPECT_EQ(activeAt(path("Grid/Content/AddNew")), last);
            EXPECT_EQ(interactable(path("Paging/BtnNext")), !last);
            EXPECT_EQ(interactable(path("Paging/BtnPrev")), page > 0);
            EXPECT_EQ(eng::GameObject::Find(path("Paging/Page"))->GetComponent<eng::Text>()->text(),
                      std::to_string(page + 1));
            EXPECT_EQ(activeAt(path("Grid/Content/Ancillary")),
                      c.ancillary > 0 && c.filter == ItemInventoryType::All && page == 0);
        }
        // The handler is called directly although its button is off, so the page limit has to hold
        // in the handler as well.
        window->ClickBtnNextPage();
        EXPECT_EQ(window->currentPage, window->maxPage);
        SceneOption::instance->panelOption->Hide();
        frames(1);
    }
}

// A reward claimed over the open bag (the roulette's, the offers') shows in it at once.
TEST_F(BagWindowTest, AStackAddedWhileTheBagIsOpenTakesItsCell) {
    MyPlayer::NewGame();
    player().bag.size = 25;
    add(rock, 3);
    open();
    window->ClickBtnAllFilter(false);
    ASSERT_EQ(window->itemsSelect.size(), 1u);
    // No frame runs between this add and the checks, so the window has to take the new stack
    // during the call itself. The page must also stay where it was.
    const ItemStack added = player().items.AddItem(player().GetNewObjectId(), axe->itemId, 1);
    ASSERT_EQ(window->itemsSelect.size(), 2u);
    EXPECT_EQ(window->itemsSelect[1], added);
    EXPECT_EQ(window->currentPage, 0);
    SceneOption::instance->panelOption->Hide();
    frames(1);
}

TEST_F(BagWindowTest, TheAncillaryCellMovesEveryStackOnePlaceLater) {
    for (int i = 0; i < 20; ++i) {
        add(rock, i + 1);
    }
    Balance::ancillary(3);
    open();
    const auto& stacks = player().items.Items;
    // One of the 15 places goes to the ancillary cell, which leaves 14 for stacks. Page 1
    // therefore starts at stack index 14 and holds the remaining 20 - 14 = 6.
    ASSERT_EQ(window->itemsSelect.size(), 14u);
    EXPECT_EQ(window->itemsSelect.front(), stacks[0]);
    EXPECT_EQ(eng::GameObject::Find(path("Grid/Content"))->transform()->GetChild(0)->gameObject()->name(),
              "Ancillary");
    EXPECT_EQ(eng::GameObject::Find(path("Grid/Content/Ancillary/Amout"))->GetComponent<eng::Text>()->text(),
              "3");
    window->ClickBtnNextPage();
    EXPECT_EQ(window->itemsSelect.front(), stacks[14]);
    EXPECT_EQ(window->itemsSelect.size(), 6u);
}

TEST_F(BagWindowTest, DropAndTrashStayOffForEquippedAndNonRemovableStacks) {
    const ItemStack worn = add(axe);
    const ItemStack spare = add(axe);
    const ItemStack kept = add(keepsake);
    const ItemStack stones = add(rock, 5);
    player().EquipItem(worn, true);
    open();
    struct Case {
        ItemStack item;
        bool use, removable;
    };
    // The worn axe can be used but not removed, the keepsake neither, and the stones only removed,
    // so the use and remove buttons are shown to follow separate rules.
    for (const Case& c : {Case{worn, true, false}, Case{kept, false, false}, Case{stones, false, true}}) {
        SCOPED_TRACE(c.item->itemInfo->itemName);
        select(c.item);
        EXPECT_EQ(window->selectItem, c.item);
        EXPECT_EQ(interactable(path("Actions/BtnUse")), c.use);
        EXPECT_EQ(interactable(path("Actions/BtnDrop")), c.removable);
        EXPECT_EQ(interactable(path("Actions/BtnTrash")), c.removable);
    }

    // Equipping the selected stack turns Drop and Trash off at once.
    select(spare);
    EXPECT_TRUE(interactable(path("Actions/BtnDrop")));
    // The spare axe stays selected after being equipped, so the buttons have to be set again
    // without a new selection.
    window->ClickBtnUse();
    EXPECT_TRUE(spare->isEquipped);
    EXPECT_EQ(window->selectItem, spare);
    EXPECT_FALSE(interactable(path("Actions/BtnDrop")));
    EXPECT_FALSE(interactable(path("Actions/BtnTrash")));
}

TEST_F(BagWindowTest, ADropIsOneChangeOfTheBagAsItIsNow) {
    test::ItemLog events;
    // The component has no clip set, so the line it logs is the evidence that the sound was asked
    // for.
    eng::GameObject::Create("Sound")->AddComponent<PlayerSound>();
    const ItemStack stones = add(rock, 5);
    open();
    select(stones);
    EXPECT_EQ(eng::GameObject::Find(path("Info/Name"))->GetComponent<eng::Text>()->text(),
              rock->GetNameLocalization());
    window->ClickBtnDrop();
    // The exact list rules out a second drop or delete event for the same press.
    EXPECT_EQ(events.lines, (std::vector<std::string>{"drop 1", "delete TestRock"}));
    ASSERT_EQ(events.dropped.size(), 1u);
    EXPECT_TRUE(player().items.Items.empty());
    EXPECT_TRUE(log.contains("PlayerSound.DropItems: no sound set")) << "the drop's sound is asked for";
    EXPECT_EQ(window->selectItem, nullptr);

    // A load rebuilds the stacks without a delete event; the window's selection is a stack the bag no
    // longer holds, and dropping it would make a second copy.
    const ItemStack more = add(rock, 7);
    // The new stack was added silently, so the page is redrawn before select looks for its cell.
    window->ShowPage(-1);
    select(more);
    player().items.LoadItem(std::vector<ItemStack>(player().items.Items));
    events.clear();
    window->ClickBtnDrop();
    EXPECT_TRUE(events.dropped.empty());
    // The stack of 7 is still there and nothing was dropped, so the press neither lost nor doubled
    // it.
    EXPECT_EQ(bag(), std::vector<std::string>{"TestRock x7"});
}

// A press acts on the selected stack as the bag holds it now: not on a copy a load replaced (the food
// would be eaten from nothing), nor on a stack that was equipped after the buttons were set.
TEST_F(BagWindowTest, UseAndDropActOnlyOnTheSelectedStackAsTheBagHoldsItNow) {
    test::ItemLog events;
    const ItemStack berries = add(berry, 3);
    open();
    select(berries);
    player().items.LoadItem(std::vector<ItemStack>(player().items.Items));
    player().stats.SetStatValue(StatEnum::FOOD, 50);
    // The value is read back after being set, so the check does not depend on how the stat stores
    // 50.
    const float food = player().stats.GetStatValue(StatEnum::FOOD);
    window->ClickBtnUse();
    // Using a stack has two sides, the food gained and the berry spent. Neither may happen for a
    // stale stack, so the bag is checked as well.
    EXPECT_EQ(player().stats.GetStatValue(StatEnum::FOOD), food);
    EXPECT_EQ(bag(), std::vector<std::string>{"TestBerry x3"});

    const ItemStack worn = add(axe);
    window->ShowPage(-1);
    select(worn);
    ASSERT_TRUE(interactable(path("Actions/BtnDrop")));
    // Equips through the player, not the window, after the Drop button was seen enabled. The
    // handler must therefore check the stack itself and not rely on the button's state.
    player().EquipItem(worn, true);
    events.clear();
    window->ClickBtnDrop();  // the same press, clicked once more
    EXPECT_TRUE(events.dropped.empty());
    EXPECT_TRUE(worn->isEquipped);
    EXPECT_EQ(player().items.GetItemCountByTemplateId("TestAxe"), 1);
}

TEST_F(BagWindowTest, TheTrashDialogDeletesTheWholeStackOnceAndOnlyWhileTheBagHoldsIt) {
    test::ItemLog events;
    const ItemStack stones = add(rock, 5);
    const ItemStack berries = add(berry, 2);
    open();
    // The dialog object outlives being closed, so the same pointer serves for both rounds of this
    // test.
    auto* dialog = window->panelDeleteItem.get();
    select(stones);
    window->ClickBtnTrash();
    ASSERT_TRUE(activeAt(path("DeleteItem")));
    EXPECT_EQ(eng::GameObject::Find(path("DeleteItem/Box/Count"))->GetComponent<eng::Text>()->text(), "5");
    dialog->ClickBtnTrash();
    EXPECT_FALSE(activeAt(path("DeleteItem")));
    EXPECT_EQ(bag(), std::vector<std::string>{"TestBerry x2"});

    // The berries are eaten while the dialog asks: its trash button then deletes nothing.
    select(berries);
    window->ClickBtnTrash();
    // Two uses empty the stack of 2, which takes it out of the bag while the dialog still refers
    // to it.
    player().UseItem(berries);
    player().UseItem(berries);
    events.clear();
    dialog->ClickBtnTrash();
    // Nothing may be reported for a stack that is already gone, yet the dialog still has to close.
    EXPECT_TRUE(events.lines.empty());
    EXPECT_FALSE(activeAt(path("DeleteItem")));
}

TEST_F(BagWindowTest, UsingTheLastFoodItemRemovesItsCellAndTheSelection) {
    const ItemStack berries = add(berry, 1);
    add(rock, 2);
    open();
    select(berries);
    ASSERT_TRUE(interactable(path("Actions/BtnUse")));
    window->ClickBtnUse();
    EXPECT_EQ(bag(), std::vector<std::string>{"TestRock x2"});
    // Spending the last berry must clear the selection too, or the name and the Use button would
    // go on showing a stack that no longer exists.
    EXPECT_EQ(window->selectItem, nullptr);
    EXPECT_EQ(window->itemsSelect.size(), 1u);
    EXPECT_EQ(eng::GameObject::Find(path("Info/Name"))->GetComponent<eng::Text>()->text(), "");
    EXPECT_FALSE(interactable(path("Actions/BtnUse")));
}

TEST_F(BagWindowTest, ACellIsBoughtWithExactlyItsPrice) {
    open();
    auto* dialog = window->gameObject()->findChild("BuyCell")->GetComponent<PanelInventortBuyCell>();
    const int price = player().bag.cost();
    // One gold short of the price. The first extra cell costs 50, so 49 must leave the button off
    // and 50 must turn it on.
    Balance::golds(static_cast<float>(price - 1));
    dialog->Show();
    EXPECT_FALSE(interactable(path("BuyCell/Box/BtnBuy")));
    EXPECT_EQ(eng::GameObject::Find(path("BuyCell/Box/Cost"))->GetComponent<eng::Text>()->text(),
              std::to_string(price));

    Balance::golds(static_cast<float>(price));
    // The balance changed while the dialog was open, so it is refreshed before the button is read.
    dialog->UpdatePanel();
    ASSERT_TRUE(interactable(path("BuyCell/Box/BtnBuy")));
    dialog->BtnBuy();
    EXPECT_EQ(player().bag.size, 26);
    EXPECT_EQ(Balance::golds(), 0);
    EXPECT_EQ(window->itemCountAll, 26);
    // The purchase left 0 gold and the price has gone up, from 50 to 100, so the open dialog must
    // show the new cost and refuse a second purchase.
    EXPECT_FALSE(interactable(path("BuyCell/Box/BtnBuy")));
    EXPECT_NE(eng::GameObject::Find(path("BuyCell/Box/Cost"))->GetComponent<eng::Text>()->text(),
              std::to_string(price));
}

// Adds the HUD to the open menu scene so that the window's quick panel and the game screen's bar
// exist together. The load is additive because a plain one would remove the bag window.
class BagQuickBarTest : public BagWindowTest {
protected:
    void SetUp() override {
        BagWindowTest::SetUp();
        ASSERT_TRUE(engine().scenes().LoadSceneNow("UI_Controller", eng::LoadSceneMode::Additive));
        frames(1);
        bar = eng::GameObject::Find("HUD/PanelInventoryFast")->GetComponent<PanelInventoryFast>();
        ASSERT_NE(bar, nullptr);
    }
    PanelInventoryFastPanel* windowBar() {
        return eng::GameObject::Find(path("FastPanel"))->GetComponent<PanelInventoryFastPanel>();
    }
    PanelInventoryFast* bar = nullptr;
};

TEST_F(BagQuickBarTest, AStackSitsInOneQuickSlotAtATimeOnBothBars) {
    const ItemStack berries = add(berry, 3);
    open();
    select(berries);
    windowBar()->ClickSlot(0);
    EXPECT_EQ(window->selectItem, nullptr);  // the assignment drops the selection
    select(berries);
    windowBar()->ClickSlot(2);
    // Assigning the stack to slot 2 has to empty slot 0 on both bars, although only the window's
    // panel was clicked.
    EXPECT_EQ(windowBar()->fastSlots[0]->itemTemplate, nullptr);
    EXPECT_EQ(windowBar()->fastSlots[2]->itemTemplate, berries);
    EXPECT_EQ(bar->fastInventoryslot[0]->itemTemplate, nullptr);
    EXPECT_EQ(bar->fastInventoryslot[2]->itemTemplate, berries);
    // The lookup by item id gives the icon of the slot that holds the item, and null once no slot
    // does, as checked at the end.
    EXPECT_EQ(bar->GetItemTransformById(berry->itemId), bar->fastInventoryslot[2]->imgIcon->transform());
    EXPECT_EQ(bar->fastInventoryslot[2]->textCount->text(), "3");

    // The game screen's slot uses the stack and follows its count, then empties with it.
    bar->fastInventoryslot[2]->ClickSlot();
    EXPECT_EQ(berries->itemCount, 2);
    EXPECT_EQ(bar->fastInventoryslot[2]->textCount->text(), "2");
    player().DeleteItem(berries);
    EXPECT_EQ(windowBar()->fastSlots[2]->itemTemplate, nullptr);
    EXPECT_EQ(bar->fastInventoryslot[2]->itemTemplate, nullptr);
    EXPECT_FALSE(bar->fastInventoryslot[2]->_thisBtn->interactable());
    EXPECT_EQ(bar->GetItemTransformById(berry->itemId), nullptr);
}

TEST_F(BagQuickBarTest, AQuickSlotNeverUsesAStackTheBagNoLongerHolds) {
    const ItemStack berries = add(berry, 3);
    // After the load the bag holds a different stack object with the same contents, so the slot's
    // pointer is out of date. The click must spend nothing and clear the slot.
    bar->Assign(1, berries);
    player().items.LoadItem(std::vector<ItemStack>(player().items.Items));
    bar->fastInventoryslot[1]->ClickSlot();
    EXPECT_EQ(bag(), std::vector<std::string>{"TestBerry x3"});
    EXPECT_EQ(bar->fastInventoryslot[1]->itemTemplate, nullptr);
}

TEST_F(BagQuickBarTest, DestroyedQuickSlotsStopListening) {
    // Other objects may listen too, so the count is compared with this starting value and not with
    // zero.
    const std::size_t before = Events::instance().ListenerCount<EventItemUpdateDurability>();
    bar->Assign(0, add(axe));
    EXPECT_EQ(Events::instance().ListenerCount<EventItemUpdateDurability>(), before + 1);
    // This load is not additive, so it destroys the HUD and its slots. The count must fall back,
    // or an event would still reach a slot that is gone.
    ASSERT_TRUE(loadScene("UI_Option"));  // the HUD goes
    frames(1);
    EXPECT_EQ(Events::instance().ListenerCount<EventItemUpdateDurability>(), before);
}

class NewItemNoticeTest : public test::PlayerTest {
protected:
    void SetUp() override {
        test::PlayerTest::SetUp();
        ASSERT_TRUE(loadScene("UI_Controller"));
        frames(1);
        column = eng::GameObject::Find("HUD/PanelNewItem")->GetComponent<PanelNewItem>();
        ASSERT_NE(column, nullptr);
        sound = eng::GameObject::Create("Sound")->AddComponent<PlayerSound>();
    }
    // Gives the visible notices in child order; hidden children are left out, so the size is the
    // number of places in use.
    std::vector<eng::GameObject*> showing() const {
        std::vector<eng::GameObject*> out;
        for (const auto& child : column->gameObject()->children()) {
            if (child->activeSelf()) {
                out.push_back(child.get());
            }
        }
        return out;
    }
    // An empty result means the badge is hidden, which is how a notice without a count looks.
    static std::string countOf(eng::GameObject* notice) {
        eng::GameObject* badge = notice->findChild("Badge");
        return badge->activeSelf() ? badge->findChild("Count")->GetComponent<eng::Text>()->text() : "";
    }
    PanelNewItem* column = nullptr;
    PlayerSound* sound = nullptr;
};

TEST_F(NewItemNoticeTest, AtMostThreeNoticesShowAndAFinishedOneFreesItsPlace) {
    auto wood = ParseObjects::instance().items()->GetTemplate("Wood");
    ASSERT_NE(wood, nullptr);
    // Four adds without a frame between them compete for three places.
    for (int i = 0; i < 4; ++i) {
        player().items.AddItem(player().GetNewObjectId(), wood->itemId, 5);
    }
    ASSERT_EQ(showing().size(), 3u);
    EXPECT_EQ(countOf(showing().front()), "5");
    EXPECT_FALSE(showing().front()->findChild("Delete")->activeSelf());
    // Each rests a second, slides to the top place and goes.
    step(2.0f);
    EXPECT_TRUE(showing().empty());
    // The counter has to return to 0 along with the notices; otherwise finished ones would go on
    // holding places and later notices could not show.
    EXPECT_EQ(column->showingItem, 0);

    // A deletion uses the same column but shows the delete mark and no count, the reverse of an
    // added stack.
    player().DeleteItem(player().items.Items.front());
    ASSERT_EQ(showing().size(), 1u);
    EXPECT_TRUE(showing().front()->findChild("Delete")->activeSelf());
    EXPECT_EQ(countOf(showing().front()), "");
}

TEST_F(NewItemNoticeTest, SpendingGoldPlaysTheBuySoundAndShowsTheAmountSpent) {
    Balance::golds(500);
    // Lets a notice caused by setting the balance run out, and the log is then cleared, so what
    // follows comes from the spending alone.
    step(2.0f);
    log.clear();
    Balance::Add(Currency::GOLD, -100);
    EXPECT_TRUE(log.contains("PlayerSound.BuyItem: no sound set")) << "the purchase's sound is asked for";
    ASSERT_EQ(showing().size(), 1u);
    EXPECT_EQ(countOf(showing().front()), "-100");
    EXPECT_NE(showing().front()->findChild("Icon")->GetComponent<eng::Image>()->sprite, nullptr);
}

}  // namespace
