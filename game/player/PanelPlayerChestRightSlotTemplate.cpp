/*
 * Shows one stored record of the open chest and passes a tap on it to the chest window. It mirrors
 * the bag cell but holds a save record instead of a live stack.
 */
#include "game/player/PanelPlayerChestRightSlotTemplate.h"

#include "game/persistence/SavePlayerItems.h"
#include "game/player/PanelPlayerChest.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Interface::Game::PlayerChest::PanelPlayerChestRightSlotTemplate,
                                Veldrin::Interface::SlotTemplate, "PanelPlayerChestRightSlotTemplate")

namespace Veldrin::Interface::Game::PlayerChest {

void PanelPlayerChestRightSlotTemplate::reflect(eng::Reflector& r) {
    r.field("panelPlayerChest", &PanelPlayerChestRightSlotTemplate::panelPlayerChest)
        .method("BtnClick", &PanelPlayerChestRightSlotTemplate::BtnClick);
}

void PanelPlayerChestRightSlotTemplate::SetItem(const std::shared_ptr<SavePlayerItems>& record) {
    if (!record) {
        HideIcon();
        return;
    }
    // Shares the chest's own record rather than copying it, because ToInventory finds the record
    // again by pointer.
    myItem = record;
    SetBtnInteractable(true);
    ShowValue(record->itemInfo().get(), record->itemCount, static_cast<float>(record->itemDurability));
    SetIsEqiped(record->isEquipped);
}

void PanelPlayerChestRightSlotTemplate::HideIcon() {
    SlotTemplate::HideIcon();
    // Together with the null myItem this makes an empty place inert; SetItem turns the button on
    // again when the cell is reused.
    SetBtnInteractable(false);
    myItem = nullptr;
}

void PanelPlayerChestRightSlotTemplate::BtnClick() {
    // The window must be bound and the cell filled, or the tap is ignored. Whether the record is
    // still in the chest is checked by ToInventory.
    if (panelPlayerChest && myItem) {
        panelPlayerChest->ToInventory(myItem);
    }
}

}  // namespace Veldrin::Interface::Game::PlayerChest
