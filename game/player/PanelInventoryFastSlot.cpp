/*
 * Sends a tap and a drop down one path: both call ClickSlot, which hands the slot number to the
 * panel, and the panel assigns the window's selection. The drop event's own object is not looked
 * at.
 */
#include "game/player/PanelInventoryFastSlot.h"

#include "game/player/PanelInventory.h"
#include "game/player/PanelInventoryFastPanel.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Interface::Game::Inventory::PanelInventoryFastSlot,
                                Veldrin::Interface::Game::Inventory::PanelInventoryFastSlotTemplate,
                                "PanelInventoryFastSlot")

namespace Veldrin::Interface::Game::Inventory {

void PanelInventoryFastSlot::reflect(eng::Reflector& r) {
    r.field("fastInventory", &PanelInventoryFastSlot::fastInventory);
}

void PanelInventoryFastSlot::ClickSlot() {
    if (fastInventory) {
        fastInventory->ClickSlot(slotId);
    }
}

bool PanelInventoryFastSlot::dragging() const {
    return fastInventory && fastInventory->panelInventory && fastInventory->panelInventory->IsDraggingItem;
}

void PanelInventoryFastSlot::OnDrop(eng::PointerEventData&) {
    if (dragging()) {
        ClickSlot();
    }
}

void PanelInventoryFastSlot::OnPointerEnter(eng::PointerEventData&) {
    if (dragging()) {
        // The equipped mark doubles as the hover highlight during a drag; the stack itself is not
        // changed.
        SetIsEqiped(true);
    }
}

void PanelInventoryFastSlot::OnPointerExit(eng::PointerEventData&) {
    if (dragging()) {
        // Puts back the mark the held stack calls for; an empty slot gets none.
        SetIsEqiped(itemTemplate && itemTemplate->isEquipped);
    }
}

}  // namespace Veldrin::Interface::Game::Inventory
