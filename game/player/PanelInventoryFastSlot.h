#pragma once

#include "engine/core/Ref.h"
#include "game/player/PanelInventoryFastSlotTemplate.h"

namespace Veldrin::Interface::Game::Inventory {

class PanelInventoryFastPanel;

// A quick slot inside the bag window: a tap, or a stack dragged onto it, assigns the selected stack.
class PanelInventoryFastSlot : public PanelInventoryFastSlotTemplate {
    ENGINE_COMPONENT(PanelInventoryFastSlot)
public:
    static void reflect(eng::Reflector& r);

    eng::Ref<PanelInventoryFastPanel> fastInventory;

    void ClickSlot() override;
    void OnDrop(eng::PointerEventData& event) override;
    void OnPointerEnter(eng::PointerEventData& event) override;
    void OnPointerExit(eng::PointerEventData& event) override;

private:
    bool dragging() const;
};

}  // namespace Veldrin::Interface::Game::Inventory
