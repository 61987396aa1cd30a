/*
 * Passes assignments on to the slots, which hold the stacks themselves, and looks up a slot's icon
 * by item id.
 */
#include "game/player/PanelInventoryFast.h"

#include "engine/ui/Graphic.h"
#include "game/core/SceneSingleton.h"
#include "game/player/PanelFastInventorySlot.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Interface::Game::Inventory::PanelInventoryFast, eng::Component,
                                "PanelInventoryFast")

namespace Veldrin::Interface::Game::Inventory {

void PanelInventoryFast::reflect(eng::Reflector& r) {
    r.field("fastInventoryslot", &PanelInventoryFast::fastInventoryslot);
}

PanelInventoryFast* PanelInventoryFast::instance() {
    return SceneSingleton<PanelInventoryFast>::find();
}

// A slot number outside the bar changes nothing, because MoveInto checks the range before it
// empties a slot.
void PanelInventoryFast::Assign(int slot, const ItemStack& item) {
    PanelInventoryFastSlotTemplate::MoveInto(fastInventoryslot, slot, item);
}

eng::Transform* PanelInventoryFast::GetItemTransformById(int itemId) const {
    for (const auto& fast : fastInventoryslot) {
        if (fast && fast->itemTemplate && fast->itemTemplate->ItemTemplateId() == itemId) {
            // The search ends at the first matching slot even if it has no icon; the result is
            // then null.
            return fast->imgIcon ? fast->imgIcon->transform() : nullptr;
        }
    }
    return nullptr;
}

}  // namespace Veldrin::Interface::Game::Inventory
