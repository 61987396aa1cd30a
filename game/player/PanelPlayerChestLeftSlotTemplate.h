#pragma once

#include "engine/core/Ref.h"
#include "game/player/PlayerItemsTemplate.h"
#include "game/player/SlotTemplate.h"

namespace Veldrin::Interface::Game::PlayerChest {

class PanelPlayerChest;

// A bag cell of the chest window; a tap moves its whole stack into the chest.
class PanelPlayerChestLeftSlotTemplate : public Veldrin::Interface::SlotTemplate {
    ENGINE_COMPONENT(PanelPlayerChestLeftSlotTemplate)
public:
    static void reflect(eng::Reflector& r);

    eng::Ref<PanelPlayerChest> panelPlayerChest;
    ItemStack myItem;

    void SetItem(const ItemStack& stack);
    // Also makes the button not interactable and forgets the stack.
    void HideIcon() override;
    void BtnClick();
};

}  // namespace Veldrin::Interface::Game::PlayerChest
