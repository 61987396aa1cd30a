/*
 * Fills the character window from the player model. Enabling the page clears the selection, which
 * shows the statistics and redraws the equipment cells. Selecting a slot gathers the stacks that
 * fit it into itemsSelect, fills the scroll list and hands each loaded cell its stack. A choice
 * from that list goes through SelectItem, which changes the model and then redraws the equipment
 * cells from it. The selected slot and the gathered stacks are shared by these steps, so the
 * selection has to be set before the list is built.
 */
#include "game/player/PanelPlayer.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/ui/Text.h"
#include "game/core/ItemTemplate.h"
#include "game/core/Localization.h"
#include "game/player/MyPlayer.h"
#include "game/player/PanelPlayerEquipSlotTemplate.h"
#include "game/player/PanelPlayerSlotTemplate.h"
#include "game/services/MyAnalytics.h"
#include "platform/text/Numbers.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Interface::Game::Player::PanelPlayer,
                                Veldrin::Interface::FillScrollBox, "PanelPlayer")

namespace Veldrin::Interface::Game::Player {

namespace {

// A two-handed item is filed under BothArm and not under either arm, so callers use this test to
// decide whether a second lookup is needed.
bool isHand(EquipedSlot slot) {
    return slot == EquipedSlot::LeftArm || slot == EquipedSlot::RightArm;
}

void setShown(const eng::Ref<eng::GameObject>& object, bool shown) {
    if (object) {
        object->SetActive(shown);
    }
}

// A row beyond the bound texts, or bound to nothing, is skipped, so a layout with fewer than
// kInfoRows texts shows just the rows it has. Only the upper bound is tested: callers count from
// 0.
void setRow(std::vector<eng::Ref<eng::Text>>& texts, int row, const std::string& text) {
    if (row < static_cast<int>(texts.size()) && texts[row]) {
        texts[row]->setText(text);
    }
}

}  // namespace

void PanelPlayer::reflect(eng::Reflector& r) {
    r.field("panelList", &PanelPlayer::panelList)
        .field("panelInfo", &PanelPlayer::panelInfo)
        .field("textInfoName", &PanelPlayer::textInfoName)
        .field("textInfoCount", &PanelPlayer::textInfoCount)
        .field("emptySlot", &PanelPlayer::emptySlot)
        .field("EquipSlot", &PanelPlayer::EquipSlot)
        .field("isFilling", &PanelPlayer::isFilling)
        .method("ShowItems", &PanelPlayer::ShowItems)
        .method("SetInfo", &PanelPlayer::SetInfo)
        .method("SetValueInItems", &PanelPlayer::SetValueInItems)
        .method("UpdateSlotValue", &PanelPlayer::UpdateSlotValue);
}

void PanelPlayer::OnEnable() {
    // Starts from the statistics, with no slot selected. The toggles are then reset as well, so no
    // cell looks selected while selectSlot is empty.
    SelectSlot(nullptr);
    UpdateSlotValue(true);
}

void PanelPlayer::OnDisable() {
    selectSlot = nullptr;
    itemsSelect.clear();
    for (auto& [index, cell] : childDict) {
        if (cell) {
            cell->HideIcon();
        }
    }
    // Comes last, after the selection, the stacks and the cells have been let go, since assets
    // still referenced would not count as unused.
    eng::Resources::UnloadUnusedAssets();
}

void PanelPlayer::SelectSlot(PanelPlayerEquipSlotTemplate* slot) {
    // Stored before ShowItems runs, because that method reads selectSlot and returns at once when
    // it is empty.
    selectSlot = eng::Ref<PanelPlayerEquipSlotTemplate>(slot);
    // The two panels exclude each other: exactly one is switched on, depending on whether a slot
    // is given.
    setShown(panelList, slot != nullptr);
    setShown(panelInfo, slot == nullptr);
    if (slot) {
        ShowItems();
    } else {
        SetInfo();
    }
}

void PanelPlayer::UpdateSlotValue(bool resetToggles) {
    const PlayerItemsColection& items = MyPlayer::instance().items;
    for (const eng::Ref<PanelPlayerEquipSlotTemplate>& ref : EquipSlot) {
        PanelPlayerEquipSlotTemplate* cell = ref.get();
        if (!cell) {
            continue;
        }
        if (resetToggles) {
            cell->SetToogleIsOn(false);
        }
        // The slot's own item wins. Only when a hand is empty is BothArm asked, so one two-handed
        // stack is drawn in both the left and the right cell, while other slots never fall back.
        ItemStack stack = items.GetItemInSlot(cell->slotName);
        if (!stack && isHand(cell->slotName)) {
            stack = items.GetItemInSlot(EquipedSlot::BothArm);
        }
        // Called for an empty stack too, so a cell whose item was taken off does not keep the old
        // one.
        cell->SetItem(stack);
    }
}

void PanelPlayer::ShowItems() {
    if (!selectSlot) {
        return;
    }
    const PlayerItemsColection& items = MyPlayer::instance().items;
    itemsSelect = items.GetItemsForSlot(selectSlot->slotName);
    // Two-handed stacks fit either hand and are appended after the one-handed ones: 3 one-handed
    // and 2 two-handed candidates give a list of 5, with the two-handed ones at indexes 3 and 4.
    if (isHand(selectSlot->slotName)) {
        for (const ItemStack& stack : items.GetItemsForSlot(EquipedSlot::BothArm)) {
            itemsSelect.push_back(stack);
        }
    }
    // Both counts are the number of candidates, so this list asks for no empty places, unlike the
    // chest lists, which pad up to a capacity. They must be set before FillItems, and the cells
    // get their stacks after it.
    itemCountFill = itemCountAll = static_cast<int>(itemsSelect.size());
    FillItems(0);
    SetValueInItems();
}

void PanelPlayer::SetValueInItems() {
    // Stays raised until the empty choice below has been switched as well, so a toggle changed by
    // this code is not taken for a tap that equips or takes off an item.
    isFilling = true;
    bool anyEquipped = false;
    // Cells past the candidates (switched off by the fill) are emptied too, so none keeps an old stack.
    for (int i = 0; i < itemCountLoad; ++i) {
        PanelPlayerSlotTemplate* cell = cellAt(childDict, i);
        if (!cell) {
            continue;
        }
        // With 3 candidates and 5 loaded cells, cells 0 to 2 get their stacks and cells 3 and 4
        // get null.
        const ItemStack stack = i < static_cast<int>(itemsSelect.size()) ? itemsSelect[i] : nullptr;
        cell->SetItem(stack);
        anyEquipped = anyEquipped || (stack && stack->isEquipped);
    }
    // With nothing equipped among the candidates, the empty choice is the one that matches the
    // model, so it is the one marked.
    if (!anyEquipped && emptySlot) {
        emptySlot->SetToogleIsOn(true);
    }
    isFilling = false;
}

void PanelPlayer::SelectItem(const ItemStack& stack) {
    PanelPlayerEquipSlotTemplate* slot = selectSlot.get();
    if (!slot) {
        return;
    }
    MyPlayer& player = MyPlayer::instance();
    if (stack) {
        // A stack that left the bag since the list was drawn is not equipped.
        if (std::find(player.items.Items.begin(), player.items.Items.end(), stack) ==
            player.items.Items.end()) {
            eng::Log::warning("PanelPlayer: the chosen stack is no longer in the bag");
            ShowItems();
            return;
        }
        // The cell is drawn ahead of the model change; UpdateSlotValue at the end draws it again
        // from what the model then holds.
        slot->SetItem(stack);
        // Only the analytics call needs the item's template. A stack without one is still
        // equipped.
        if (stack->itemInfo) {
            MyAnalytics::EquipItem(stack->itemInfo->itemName);
        }
        player.EquipItem(stack, true);
    } else {
        slot->HideIcon();
        player.UnEquipItem(slot->slotName, true);
    }
    // Redraws every slot, not just the selected one, since a two-handed item changes both hand
    // cells. Toggles are left alone so the selected slot stays marked.
    UpdateSlotValue(false);
}

void PanelPlayer::SetInfo() {
    const MyPlayer& player = MyPlayer::instance();
    const auto stat = [&](StatEnum s) { return player.stats.GetStatValue(s); };
    const PlayerStatistic& counters = *player.statistic;
    // Labels and values are paired by index and both sized by kInfoRows, so a new row needs an
    // entry at the same position in each array and a higher kInfoRows.
    const std::string labels[kInfoRows] = {"#Stat_HP", "#Stat_DEFENSE", "#Stat_ATTACK",    "#DaysOnTheIsland",
                                           "#Kills",   "#Dies",         "#CreateBuildings"};
    // The casts drop the fraction rather than round: 87.6 health out of 100 reads " 87 / 100".
    const std::string values[kInfoRows] = {" " + std::to_string(static_cast<int>(stat(StatEnum::HP))) +
                                               " / " +
                                               std::to_string(static_cast<int>(stat(StatEnum::MAX_HP))),
                                           " " + plat::formatFloat(stat(StatEnum::DEFENSE)),
                                           " " + plat::formatFloat(stat(StatEnum::ATTACK)),
                                           " " + std::to_string(counters.daysCount),
                                           " " + std::to_string(counters.Kills),
                                           " " + std::to_string(counters.Deads),
                                           " " + std::to_string(counters.Builds)};
    for (int row = 0; row < kInfoRows; ++row) {
        setRow(textInfoName, row, Localization::GetText(labels[row]));
        setRow(textInfoCount, row, values[row]);
    }
}

}  // namespace Veldrin::Interface::Game::Player
