/*
 * Holds one stack and redraws it from the item events. SetItem fills the slot and starts
 * listening; HideIcon empties it and stops, as does destruction. Event handlers ignore events
 * about other stacks through holds(), which compares the stack itself, while MoveInto finds
 * duplicates by itemObjectId.
 */
#include "game/player/PanelInventoryFastSlotTemplate.h"

#include "game/core/Events.h"
#include "game/core/WorldEvents.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Interface::Game::Inventory::PanelInventoryFastSlotTemplate,
                                Veldrin::Interface::SlotTemplate, "PanelInventoryFastSlotTemplate")

namespace Veldrin::Interface::Game::Inventory {

void PanelInventoryFastSlotTemplate::reflect(eng::Reflector& r) {
    r.field("slotId", &PanelInventoryFastSlotTemplate::slotId)
        .method("ClickSlot", &PanelInventoryFastSlotTemplate::ClickSlot);
}

// A refused stack leaves the slot's earlier content in place. A new stack simply replaces the old
// one, and the listeners stay registered.
void PanelInventoryFastSlotTemplate::SetItem(const ItemStack& item) {
    if (!item || !item->itemInfo) {
        return;
    }
    itemTemplate = item;
    showValue();
    SetBtnInteractable(true);
    SetToogleInteractable(true);
    SetIsEqiped(item->isEquipped);
    listen(true);
}

// Needs a stack with a definition: SetItem checks both before storing it, and the event handlers
// pass holds() first.
void PanelInventoryFastSlotTemplate::showValue() {
    ShowValue(itemTemplate->itemInfo.get(), itemTemplate->itemCount,
              static_cast<float>(itemTemplate->itemDurability));
}

void PanelInventoryFastSlotTemplate::HideIcon() {
    SlotTemplate::HideIcon();
    SetToogleInteractable(false);
    itemTemplate.reset();
    listen(false);
}

// Does nothing at this level; as the method is virtual, a call through the reflected pointer
// reaches a subclass's override.
void PanelInventoryFastSlotTemplate::ClickSlot() {}

void PanelInventoryFastSlotTemplate::OnDestroy() {
    // A slot that is gone must not hear the next game's item events.
    listen(false);
}

void PanelInventoryFastSlotTemplate::listen(bool on) {
    // Refilling a filled slot or emptying an empty one asks for the state already in force;
    // without this check a refill would register the handlers twice.
    if (on == listening_) {
        return;
    }
    listening_ = on;
    Events& events = Events::instance();
    if (on) {
        events.AddListener(this, &PanelInventoryFastSlotTemplate::OnItemUpdateCount);
        events.AddListener(this, &PanelInventoryFastSlotTemplate::OnItemUpdateDurability);
        events.AddListener(this, &PanelInventoryFastSlotTemplate::OnItemDelete);
        events.AddListener(this, &PanelInventoryFastSlotTemplate::OnItemEqip);
    } else {
        events.RemoveListener(this, &PanelInventoryFastSlotTemplate::OnItemUpdateCount);
        events.RemoveListener(this, &PanelInventoryFastSlotTemplate::OnItemUpdateDurability);
        events.RemoveListener(this, &PanelInventoryFastSlotTemplate::OnItemDelete);
        events.RemoveListener(this, &PanelInventoryFastSlotTemplate::OnItemEqip);
    }
}

void PanelInventoryFastSlotTemplate::OnItemUpdateCount(EventItemUpdateCount& e) {
    if (holds(e.item)) {
        showValue();
    }
}

void PanelInventoryFastSlotTemplate::OnItemUpdateDurability(EventItemUpdateDurability& e) {
    if (holds(e.item)) {
        showValue();
    }
}

void PanelInventoryFastSlotTemplate::OnItemDelete(EventItemDelete& e) {
    if (holds(e.item)) {
        // Also drops the slot's reference to the deleted stack.
        HideIcon();
    }
}

void PanelInventoryFastSlotTemplate::OnItemEqip(EventItemEqip& e) {
    if (holds(e.item)) {
        SetIsEqiped(e.item->isEquipped);
    }
}

}  // namespace Veldrin::Interface::Game::Inventory
