/*
 * Shows one bag stack and passes a tap on it to the chest window. The cell keeps the stack it was
 * drawn with, and its button can be pressed only while it holds one.
 */
#include "game/player/PanelPlayerChestLeftSlotTemplate.h"

#include "game/core/ItemTemplate.h"
#include "game/player/PanelPlayerChest.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Interface::Game::PlayerChest::PanelPlayerChestLeftSlotTemplate,
                                Veldrin::Interface::SlotTemplate, "PanelPlayerChestLeftSlotTemplate")

namespace Veldrin::Interface::Game::PlayerChest {

void PanelPlayerChestLeftSlotTemplate::reflect(eng::Reflector& r) {
    r.field("panelPlayerChest", &PanelPlayerChestLeftSlotTemplate::panelPlayerChest)
        .method("BtnClick", &PanelPlayerChestLeftSlotTemplate::BtnClick);
}

void PanelPlayerChestLeftSlotTemplate::SetItem(const ItemStack& stack) {
    if (!stack) {
        HideIcon();
        return;
    }
    myItem = stack;
    // Undoes the switch-off done by HideIcon, as cells are reused between draws.
    SetBtnInteractable(true);
    ShowValue(stack->itemInfo.get(), stack->itemCount, static_cast<float>(stack->itemDurability));
    SetIsEqiped(stack->isEquipped);
}

// Serves both a null SetItem and the panel's Clear, so an emptied cell ends in the same state
// either way: no icon, no tap, no stack.
void PanelPlayerChestLeftSlotTemplate::HideIcon() {
    SlotTemplate::HideIcon();
    SetBtnInteractable(false);
    myItem = nullptr;
}

void PanelPlayerChestLeftSlotTemplate::BtnClick() {
    // An empty cell does nothing. The stack may be out of date by now; ToChest looks for it in the
    // bag before moving it.
    if (panelPlayerChest && myItem) {
        panelPlayerChest->ToChest(myItem);
    }
}

}  // namespace Veldrin::Interface::Game::PlayerChest
