/*
 * Turns balance and item events into short notices drawn from a pool. Each handler takes a slot
 * from GetSlot, fills it, then calls Show, which raises showingItem; the slot lowers it again when
 * its animation ends. The handlers stop at MAX_ITEM, so the count is shared between this class and
 * its slots.
 */
#include "game/player/PanelNewItem.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/core/Events.h"
#include "game/core/WorldEvents.h"
#include "game/player/PanelNewItemSlotTemplate.h"
#include "game/player/PlayerSound.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Interface::Game::NewItem::PanelNewItem, eng::Component,
                                "PanelNewItem")

namespace Veldrin::Interface::Game::NewItem {

void PanelNewItem::reflect(eng::Reflector& r) {
    r.field("template", &PanelNewItem::template_);
}

void PanelNewItem::OnEnable() {
    listen(true);
}

void PanelNewItem::OnDisable() {
    listen(false);
}

void PanelNewItem::OnDestroy() {
    listen(false);
}

void PanelNewItem::listen(bool on) {
    // OnDisable and OnDestroy may both switch listening off; this makes the second call do nothing
    // and prevents double registration.
    if (on == listening_) {
        return;
    }
    listening_ = on;
    Events& events = Events::instance();
    if (on) {
        events.AddListener(this, &PanelNewItem::OnUpdateBalance);
        events.AddListener(this, &PanelNewItem::OnItemUpdateCount);
        events.AddListener(this, &PanelNewItem::OnItemDelete);
    } else {
        events.RemoveListener(this, &PanelNewItem::OnUpdateBalance);
        events.RemoveListener(this, &PanelNewItem::OnItemUpdateCount);
        events.RemoveListener(this, &PanelNewItem::OnItemDelete);
    }
}

PanelNewItemSlotTemplate* PanelNewItem::GetSlot() {
    for (const auto& slot : pullList) {
        // An inactive object marks a free slot: a notice deactivates itself when its animation is
        // over.
        if (slot && !slot->gameObject()->activeSelf()) {
            return slot.get();
        }
    }
    if (!template_) {
        return nullptr;
    }
    eng::GameObject* made = eng::Instantiate(*template_, template_->transform()->parent());
    if (!made) {
        return nullptr;
    }
    made->transform()->setLocalScale(template_->transform()->localScale());
    auto* slot = made->GetComponent<PanelNewItemSlotTemplate>();
    if (!slot) {
        // A copy without the slot component cannot be used, so it is hidden and kept out of the
        // pool.
        made->SetActive(false);
        return nullptr;
    }
    // Show gives up without this link, as it counts and places the notice through the column.
    slot->panelNewItem = eng::Ref<PanelNewItem>(this);
    pullList.emplace_back(slot);
    return slot;
}

void PanelNewItem::OnUpdateBalance(EventUpdateBalance& e) {
    // The sound comes before the limit check, so it plays even when no notice can be shown.
    PlayerSound::BuyItem();
    if (showingItem >= MAX_ITEM) {
        return;
    }
    if (PanelNewItemSlotTemplate* slot = GetSlot()) {
        // The sign is turned round for display: a delta of 50 is shown as -50.
        slot->SetCurrency(e.currency, -e.delta);
        slot->Show();
    }
}

void PanelNewItem::OnItemUpdateCount(EventItemUpdateCount& e) {
    // itemInfo is checked here because the slot reads it without a check of its own.
    if (showingItem >= MAX_ITEM || !e.item || !e.item->itemInfo) {
        return;
    }
    if (PanelNewItemSlotTemplate* slot = GetSlot()) {
        // Filled before Show, which makes the slot visible.
        slot->SetUpdateCount(e.item, e.delta);
        slot->Show();
    }
}

void PanelNewItem::OnItemDelete(EventItemDelete& e) {
    if (showingItem >= MAX_ITEM || !e.item || !e.item->itemInfo) {
        return;
    }
    if (PanelNewItemSlotTemplate* slot = GetSlot()) {
        slot->SetDelete(e.item);
        slot->Show();
    }
}

}  // namespace Veldrin::Interface::Game::NewItem
