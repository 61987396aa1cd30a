#pragma once

#include "engine/core/Ref.h"
#include "game/player/PlayerItemsTemplate.h"
#include "game/player/SlotTemplate.h"

namespace Veldrin::Interface::Game::Player {

class PanelPlayer;

// One choice in the character window's list: a stack that fits the selected slot, or (without a
// stack) the empty choice that takes the slot's item off.
class PanelPlayerSlotTemplate : public Veldrin::Interface::SlotTemplate {
    ENGINE_COMPONENT(PanelPlayerSlotTemplate)
public:
    static void reflect(eng::Reflector& r);

    eng::Ref<PanelPlayer> panelPlayer;
    ItemStack myItem;

    // Shows the stack by the cell value rule, its toggle interactable and on exactly when it is worn.
    void SetItem(const ItemStack& stack);
    // Also makes the toggle not interactable, switches it off and forgets the stack.
    void HideIcon() override;
    // Bound to the toggle's change: only a toggle that turns on chooses.
    void BtnClick();
};

}  // namespace Veldrin::Interface::Game::Player
