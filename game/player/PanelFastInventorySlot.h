#pragma once

#include "engine/core/Ref.h"
#include "game/player/PanelInventoryFastSlotTemplate.h"

namespace Veldrin::Interface::Game::Building {
class PanelBuilding;
}

namespace Veldrin::Interface::Game::Inventory {

// A quick slot of the game screen: a tap uses the assigned stack, or starts placing a building item.
class PanelFastInventorySlot : public PanelInventoryFastSlotTemplate {
    ENGINE_COMPONENT(PanelFastInventorySlot)
public:
    static void reflect(eng::Reflector& r);

    eng::Ref<Building::PanelBuilding> panelBuilding;

    void HideIcon() override;
    void ClickSlot() override;
};

}  // namespace Veldrin::Interface::Game::Inventory
