#pragma once

#include "engine/core/Ref.h"
#include "game/core/EquipedSlot.h"
#include "game/player/PlayerItemsTemplate.h"
#include "game/player/SlotTemplate.h"

namespace Veldrin::Interface::Game::Player {

class PanelPlayer;

// One equipment cell of the character window: what is worn or held in its slot. A tap on its toggle
// selects the slot (or, switched off, goes back to the statistics).
class PanelPlayerEquipSlotTemplate : public Veldrin::Interface::SlotTemplate {
    ENGINE_COMPONENT(PanelPlayerEquipSlotTemplate)
public:
    static void reflect(eng::Reflector& r);

    eng::Ref<eng::GameObject> backImage;
    eng::Ref<PanelPlayer> panelPlayer;
    EquipedSlot slotName = EquipedSlot::Inventory;
    // The quiver shows how many of the item the bag holds instead of the stack's wear.
    bool showCount = false;
    ItemStack myItem;

    // Shows the stack: background, icon, then the bag's total of the item or the stack's wear.
    void SetItem(const ItemStack& stack);
    // Also hides the background and forgets the stack.
    void HideIcon() override;
    // Bound to the toggle's change.
    void BtnClick();
};

}  // namespace Veldrin::Interface::Game::Player
