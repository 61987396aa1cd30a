/*
 * Drives the character page by clicking its toggles and checks the equipment slots, the item list
 * and the statistics panel against the player's bag. Selecting a slot replaces the statistics with
 * a list of matching stacks, choosing a list cell equips that stack, and switching the slot off
 * brings the statistics back. The page and the tests share one player, so items and stats are set
 * up before the page is opened.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/core/Localization.h"
#include "game/player/PanelPlayer.h"
#include "game/player/PanelPlayerEquipSlotTemplate.h"
#include "game/player/PanelPlayerSlotTemplate.h"
#include "platform/text/Numbers.h"
#include "tests/game/player/WindowFixture.h"
#include "tests/support/UiDriver.h"

namespace {

using Veldrin::Interface::Game::Player::PanelPlayer;
using Veldrin::Interface::Game::Player::PanelPlayerEquipSlotTemplate;
using Veldrin::Interface::Game::Player::PanelPlayerSlotTemplate;

// The shipped character page under a canvas, opened as the in-game menu opens it.
class CharacterWindowTest : public test::WindowTest<PanelPlayer> {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        placeWindow("prefabs/ui/PanelPlayer", "Page", "UI_Option");
    }

    void open() { window->gameObject()->SetActive(true); }

    // Returns the last stack in the bag, which is the one just given only if the call opened a new
    // stack. If the count merges into an earlier stack, the last entry may be something else.
    ItemStack give(const std::string& name, int count = 1) {
        player().AddItemSilently(name, count);
        return player().items.Items.back();
    }
    PanelPlayerEquipSlotTemplate* slot(const std::string& name) {
        return eng::GameObject::Find("Canvas/Page/EquipSlots/" + name)
            ->GetComponent<PanelPlayerEquipSlotTemplate>();
    }
    // The click flips the toggle, so calling this again for the selected slot deselects it.
    bool select(const std::string& slotName) {
        return test::clickToggle("Canvas/Page/EquipSlots/" + slotName);
    }
    // The stacks of the list cells that are shown, in grid order, and which toggles are on.
    std::vector<ItemStack> listed() {
        // The loop stops at itemCountAll, not at the size of childObject, so any cells beyond the
        // drawn ones are ignored.
        std::vector<ItemStack> out;
        for (int i = 0; i < window->itemCountAll; ++i) {
            out.push_back(window->childObject[i]->GetComponent<PanelPlayerSlotTemplate>()->myItem);
        }
        return out;
    }
    bool isOn(const std::string& path) {
        return eng::GameObject::Find(path)->GetComponent<eng::Toggle>()->isOn();
    }
    // The path takes the cell's real name, so callers can go by position in the list.
    std::string listCell(int i) {
        return "Canvas/Page/PanelList/Scroll/Content/" + window->childObject[i]->name();
    }
};

TEST_F(CharacterWindowTest, ATwoHandedItemFillsBothHandsAndTheEmptyChoiceInAHandLeavesIt) {
    const ItemStack shield = give("Wooden_Shield");
    const ItemStack bow = give("Wooden_Bow");
    const ItemStack lance = give("Stone_Lance");
    player().EquipItem(bow, true);
    open();
    // One two-handed stack stands in both hand slots, so both are compared with the same item.
    EXPECT_EQ(slot("LeftArm")->myItem, bow);
    EXPECT_EQ(slot("RightArm")->myItem, bow);
    EXPECT_EQ(slot("Head")->myItem, nullptr);
    EXPECT_TRUE(eng::GameObject::Find("Canvas/Page/PanelInfo") != nullptr);

    // The left hand lists its own stacks, then the two-handed ones; the worn one is switched on.
    ASSERT_TRUE(select("LeftArm"));
    EXPECT_EQ(window->selectSlot.get(), slot("LeftArm"));
    // The positions matter below: the shield is cell 0, the worn bow cell 1 and the lance cell 2.
    EXPECT_EQ(listed(), (std::vector<ItemStack>{shield, bow, lance}));
    EXPECT_TRUE(isOn(listCell(1)));
    EXPECT_FALSE(isOn(listCell(0)));
    EXPECT_FALSE(isOn("Canvas/Page/PanelList/EmptySlot"));
    EXPECT_TRUE(bow->isEquipped) << "drawing the list equips nothing";

    // Nothing in the left hand itself: the bow stays, and both hand cells still show it.
    ASSERT_TRUE(test::clickToggle("Canvas/Page/PanelList/EmptySlot"));
    EXPECT_TRUE(bow->isEquipped);
    EXPECT_EQ(slot("LeftArm")->myItem, bow);
    EXPECT_EQ(slot("RightArm")->myItem, bow);

    // Choosing the shield frees both hands of the bow.
    ASSERT_TRUE(test::clickToggle(listCell(0)));
    EXPECT_TRUE(shield->isEquipped);
    EXPECT_FALSE(bow->isEquipped);
    EXPECT_EQ(slot("LeftArm")->myItem, shield);
    // The right hand ends up empty because the bow had filled it too and the shield takes only the
    // left.
    EXPECT_EQ(slot("RightArm")->myItem, nullptr);
}

TEST_F(CharacterWindowTest, ChoosingFromTheListEquipsAndDeselectingShowsTheNewStats) {
    const ItemStack sword = give("Stone_Sword");
    give("Bone_Sword");
    open();
    ASSERT_TRUE(select("RightArm"));
    EXPECT_EQ(window->itemCountAll, 2);
    EXPECT_TRUE(isOn("Canvas/Page/PanelList/EmptySlot")) << "nothing worn: the empty choice is on";
    // A null result from Find stands for a hidden panel here: the list has taken the place of the
    // statistics.
    EXPECT_FALSE(eng::GameObject::Find("Canvas/Page/PanelInfo"));

    // Toggles switched on while the list fills choose nothing.
    window->isFilling = true;
    // Raising isFilling by hand imitates the moment when the page sets its own toggles. Without
    // that guard, marking the worn item while drawing would count as a choice and equip it.
    window->childObject[0]->GetComponent<eng::Toggle>()->setIsOn(true);
    window->isFilling = false;
    EXPECT_FALSE(sword->isEquipped);

    // Cell 0 is still on from the step above, so a click on it would switch it off. Choosing cell
    // 1 first lets the next click switch cell 0 on.
    ASSERT_TRUE(test::clickToggle(listCell(1)));
    ASSERT_TRUE(test::clickToggle(listCell(0)));
    EXPECT_TRUE(sword->isEquipped);
    // The list holds the first sword alone, so the second one, chosen a click earlier, was taken
    // off again.
    EXPECT_EQ(player().items.GetItemsEqip(), (std::vector<ItemStack>{sword}));
    EXPECT_EQ(slot("RightArm")->myItem, sword);

    // Switching the slot off goes back to the statistics, written afresh.
    ASSERT_TRUE(select("RightArm"));
    EXPECT_EQ(window->selectSlot.get(), nullptr);
    ASSERT_TRUE(eng::GameObject::Find("Canvas/Page/PanelInfo"));
    // Row 2 is the attack row, and the value is written with a leading space before the formatted
    // number.
    EXPECT_EQ(window->textInfoName[2]->text(), Localization::GetText("#Stat_ATTACK"));
    EXPECT_EQ(window->textInfoCount[2]->text(), " " + plat::formatFloat(stat(StatEnum::ATTACK)));
}

TEST_F(CharacterWindowTest, TheQuiverCountsEveryArrowAndTheHealthRowCutsToWholeNumbers) {
    const ItemStack arrows = give("Stone_Arrow", 50);
    give("Stone_Arrow", 20);
    // Only the stack from the first call is equipped, yet the slot must show 50 + 20 = 70, the
    // total in the bag.
    player().EquipItem(arrows, true);
    player().stats.SetStatValue(StatEnum::MAX_HP, 100);
    // The fraction tells cutting from rounding: 57.9 must show as 57, where rounding would give
    // 58.
    player().stats.SetStatValue(StatEnum::HP, 57.9f);
    player().statistic->Kills = 3;
    open();
    EXPECT_EQ(slot("Quiver")->textCount->text(), "70");
    EXPECT_EQ(window->textInfoCount[0]->text(), " 57 / 100");
    EXPECT_EQ(window->textInfoCount[4]->text(), " 3");
    EXPECT_EQ(window->textInfoName[0]->text(), Localization::GetText("#Stat_HP"));

    // Closed and opened again, nothing of the old list stays selected.
    ASSERT_TRUE(select("Quiver"));
    // Deactivating the object is how the page closes, and it must clear both the selected slot and
    // the stacks listed for it.
    window->gameObject()->SetActive(false);
    EXPECT_EQ(window->selectSlot.get(), nullptr);
    EXPECT_TRUE(window->itemsSelect.empty());
    open();
    // The toggle has to be off as well as the selection cleared, or the next click on the quiver
    // would switch it off instead of opening its list.
    EXPECT_FALSE(isOn("Canvas/Page/EquipSlots/Quiver"));
    EXPECT_TRUE(eng::GameObject::Find("Canvas/Page/PanelInfo"));
}

}  // namespace
