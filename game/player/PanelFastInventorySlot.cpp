/*
 * Handles a tap on a quick slot: a stack that has left the bag clears the icon, a building item
 * opens the building panel, and other items go to the player's ActionItem.
 */
#include "game/player/PanelFastInventorySlot.h"

#include "game/player/MyPlayer.h"
#include "game/player/PanelInventory.h"
#include "game/world/PanelBuilding.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Interface::Game::Inventory::PanelFastInventorySlot,
                                Veldrin::Interface::Game::Inventory::PanelInventoryFastSlotTemplate,
                                "PanelFastInventorySlot")

namespace Veldrin::Interface::Game::Inventory {

void PanelFastInventorySlot::reflect(eng::Reflector& r) {
    r.field("panelBuilding", &PanelFastInventorySlot::panelBuilding);
}

void PanelFastInventorySlot::HideIcon() {
    PanelInventoryFastSlotTemplate::HideIcon();
    // A cleared slot also stops taking taps.
    SetBtnInteractable(false);
}

void PanelFastInventorySlot::ClickSlot() {
    const ItemStack item = itemTemplate;
    if (!item || !item->itemInfo) {
        return;
    }
    if (!PanelInventory::InBag(item)) {
        HideIcon();
        return;
    }
    if (item->itemInfo->properties.is_for_build) {
        // The assigned panel is preferred and the lookup is the fallback. If neither exists the
        // tap does nothing, since a building item must not reach ActionItem.
        Building::PanelBuilding* building =
            panelBuilding ? panelBuilding.get() : Building::PanelBuilding::instance();
        if (building) {
            building->Show(item);
        }
        return;
    }
    MyPlayer::instance().ActionItem(item);
}

}  // namespace Veldrin::Interface::Game::Inventory
