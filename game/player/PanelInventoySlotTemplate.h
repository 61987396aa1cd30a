#pragma once

#include "engine/core/Ref.h"
#include "game/player/PlayerItemsTemplate.h"
#include "game/player/SlotTemplate.h"

namespace eng {
class RectTransform;
}

namespace Veldrin::Interface::Game::Inventory {

class PanelInventory;

// A cell of the bag window: one stack or a free cell. Its toggle selects the stack; dragging it from
// the cell lets a quick slot or an action button take it.
class PanelInventoySlotTemplate : public SlotTemplate {
    ENGINE_COMPONENT(PanelInventoySlotTemplate)
public:
    static void reflect(eng::Reflector& r);

    eng::Ref<PanelInventory> panelInventory;
    int itemObjectId = 0;
    ItemStack myItem;
    // The drag image.
    eng::Ref<eng::RectTransform> fakeItem;

    // No stack: the empty cell.
    void SetTemplate(const ItemStack& item);
    void HideIcon() override;
    // The toggle's change.
    void BtnClick(bool isOn);

    void OnDisable() override;
    void OnBeginDrag(eng::PointerEventData& event) override;
    void OnEndDrag(eng::PointerEventData& event) override;
};

}  // namespace Veldrin::Interface::Game::Inventory
