#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "game/player/PlayerItemsTemplate.h"
#include "game/player/SlotTemplate.h"

class EventItemDelete;
class EventItemEqip;
class EventItemUpdateCount;
class EventItemUpdateDurability;

namespace Veldrin::Interface::Game::Inventory {

// A quick slot: holds one assigned stack and follows its changes until it is emptied. The assignment
// lives only here; it is not saved.
class PanelInventoryFastSlotTemplate : public SlotTemplate {
    ENGINE_COMPONENT(PanelInventoryFastSlotTemplate)
public:
    static void reflect(eng::Reflector& r);

    int slotId = 0;
    ItemStack itemTemplate;

    // Nothing for no stack or a stack without a definition.
    void SetItem(const ItemStack& item);
    void HideIcon() override;
    virtual void ClickSlot();

    void OnDestroy() override;

    // The stack into slot `slot` of the bar and out of any other slot that held it.
    template <class Slot>
    static void MoveInto(const std::vector<eng::Ref<Slot>>& bar, int slot, const ItemStack& item) {
        if (!item || slot < 0 || slot >= static_cast<int>(bar.size())) {
            return;
        }
        for (const auto& fast : bar) {
            if (fast && fast->itemTemplate && fast->itemTemplate->itemObjectId == item->itemObjectId) {
                fast->HideIcon();
            }
        }
        if (bar[slot]) {
            bar[slot]->SetItem(item);
        }
    }

protected:
    bool holds(const ItemStack& item) const { return item && itemTemplate && item == itemTemplate; }

private:
    void OnItemUpdateCount(EventItemUpdateCount& e);
    void OnItemUpdateDurability(EventItemUpdateDurability& e);
    void OnItemDelete(EventItemDelete& e);
    void OnItemEqip(EventItemEqip& e);
    void listen(bool on);
    void showValue();

    bool listening_ = false;
};

}  // namespace Veldrin::Interface::Game::Inventory
