/*
 * Takes the window's selected stack, puts it into the tapped slot here and repeats the move on the
 * game screen's bar, so both bars must number their slots alike.
 */
#include "game/player/PanelInventoryFastPanel.h"

#include "game/player/PanelInventory.h"
#include "game/player/PanelInventoryFast.h"
#include "game/player/PanelInventoryFastSlot.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Interface::Game::Inventory::PanelInventoryFastPanel, eng::Component,
                                "PanelInventoryFastPanel")

namespace Veldrin::Interface::Game::Inventory {

void PanelInventoryFastPanel::reflect(eng::Reflector& r) {
    r.field("panelInventory", &PanelInventoryFastPanel::panelInventory)
        .field("fastSlots", &PanelInventoryFastPanel::fastSlots)
        .method("ClickSlot", &PanelInventoryFastPanel::ClickSlot);
}

void PanelInventoryFastPanel::ClickSlot(int slot) {
    if (!panelInventory) {
        return;
    }
    const ItemStack item = panelInventory->selectItem;
    // The selection may be a stack the bag has meanwhile lost; such a stack is not assigned.
    if (PanelInventory::InBag(item) && item->itemInfo) {
        PanelInventoryFastSlotTemplate::MoveInto(fastSlots, slot, item);
        // The game screen's bar may not be loaded; the window's own slot keeps the assignment
        // regardless.
        if (PanelInventoryFast* bar = PanelInventoryFast::instance()) {
            bar->Assign(slot, item);
        }
    }
    // Reached even when nothing was assigned, so a refused stack is deselected too.
    panelInventory->DisableToggle();
}

}  // namespace Veldrin::Interface::Game::Inventory
