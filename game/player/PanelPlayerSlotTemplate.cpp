/*
 * Draws one choice of the character window's list and passes the chosen stack to
 * PanelPlayer::SelectItem. SetItem and HideIcon set the toggle from the data, while BtnClick reads
 * it back as the player's choice, so the two directions have to be kept apart by the panel's
 * isFilling flag.
 */
#include "game/player/PanelPlayerSlotTemplate.h"

#include "engine/ui/Toggle.h"
#include "game/core/ItemTemplate.h"
#include "game/player/PanelPlayer.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Interface::Game::Player::PanelPlayerSlotTemplate,
                                Veldrin::Interface::SlotTemplate, "PanelPlayerSlotTemplate")

namespace Veldrin::Interface::Game::Player {

void PanelPlayerSlotTemplate::reflect(eng::Reflector& r) {
    r.field("panelPlayer", &PanelPlayerSlotTemplate::panelPlayer)
        .method("BtnClick", &PanelPlayerSlotTemplate::BtnClick);
}

void PanelPlayerSlotTemplate::SetItem(const ItemStack& stack) {
    if (!stack) {
        HideIcon();
        return;
    }
    myItem = stack;
    SetToogleInteractable(true);
    SetToogleIsOn(stack->isEquipped);
    ShowValue(stack->itemInfo.get(), stack->itemCount, static_cast<float>(stack->itemDurability));
}

void PanelPlayerSlotTemplate::HideIcon() {
    SlotTemplate::HideIcon();
    SetToogleInteractable(false);
    SetToogleIsOn(false);
    myItem = nullptr;
}

void PanelPlayerSlotTemplate::BtnClick() {
    eng::Toggle* toggle = thisToogle();
    // A change that arrives while the panel has isFilling set is not a choice. Without this test,
    // a toggle switched on for a worn stack could select that stack again.
    if (!panelPlayer || !toggle || !toggle->isOn() || panelPlayer->isFilling) {
        return;
    }
    panelPlayer->SelectItem(myItem);
}

}  // namespace Veldrin::Interface::Game::Player
