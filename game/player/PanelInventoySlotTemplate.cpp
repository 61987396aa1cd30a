/*
 * Binds one bag cell to a stack and turns toggle changes and drags into calls on panelInventory.
 * SetTemplate fills the cell or, given no stack, hands over to HideIcon, which makes it inert.
 * BtnClick and OnBeginDrag do nothing while myItem is empty, so a free cell can be neither
 * selected nor dragged.
 */
#include "game/player/PanelInventoySlotTemplate.h"

#include "engine/core/GameObject.h"
#include "engine/fx/Tweens.h"
#include "engine/math/Color.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/player/PanelInventory.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Interface::Game::Inventory::PanelInventoySlotTemplate,
                                Veldrin::Interface::SlotTemplate, "PanelInventoySlotTemplate")

namespace Veldrin::Interface::Game::Inventory {

void PanelInventoySlotTemplate::reflect(eng::Reflector& r) {
    r.field("panelInventory", &PanelInventoySlotTemplate::panelInventory)
        .field("fakeItem", &PanelInventoySlotTemplate::fakeItem)
        .method("BtnClick", &PanelInventoySlotTemplate::BtnClick);
}

void PanelInventoySlotTemplate::SetTemplate(const ItemStack& item) {
    if (!item) {
        HideIcon();
        return;
    }
    myItem = item;
    itemObjectId = item->itemObjectId;
    SetToogleInteractable(true);
    ShowValue(item->itemInfo.get(), item->itemCount, static_cast<float>(item->itemDurability));
    SetIsEqiped(item->isEquipped);
}

void PanelInventoySlotTemplate::HideIcon() {
    SlotTemplate::HideIcon();
    // An id of 0 goes with an empty myItem; the two are set and cleared together.
    itemObjectId = 0;
    SetToogleInteractable(false);
    myItem.reset();
}

void PanelInventoySlotTemplate::BtnClick(bool isOn) {
    if (!panelInventory || !myItem) {
        return;
    }
    if (isOn) {
        panelInventory->SelectItem(myItem);
    } else {
        panelInventory->UnSelectItem(myItem);
    }
}

void PanelInventoySlotTemplate::OnDisable() {
    if (imgIcon) {
        // The tween is killed before the colour is reset, since one still running could write over
        // the white.
        eng::Tweens::Kill(*imgIcon);
        imgIcon->color = eng::Color::white();
    }
    if (fakeItem) {
        fakeItem->gameObject()->SetActive(false);
    }
}

void PanelInventoySlotTemplate::OnBeginDrag(eng::PointerEventData&) {
    if (!panelInventory || !myItem) {
        return;
    }
    SetToogleIsOn(true);
    // Selects directly too, so the selection does not depend on the toggle reporting a change.
    panelInventory->SelectItem(myItem);
    panelInventory->IsDraggingItem = true;
    if (fakeItem) {
        fakeItem->gameObject()->SetActive(true);
    }
}

void PanelInventoySlotTemplate::OnEndDrag(eng::PointerEventData&) {
    // Unlike the start of a drag, this does not ask for myItem: the flag must drop even if the
    // cell was emptied meanwhile.
    if (panelInventory) {
        panelInventory->IsDraggingItem = false;
    }
    if (fakeItem) {
        fakeItem->gameObject()->SetActive(false);
    }
}

}  // namespace Veldrin::Interface::Game::Inventory
