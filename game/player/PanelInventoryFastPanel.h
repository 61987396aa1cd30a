#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Veldrin::Interface::Game::Inventory {

class PanelInventory;
class PanelInventoryFastSlot;

// The quick bar inside the bag window. What it assigns, the game screen's quick bar shows too.
class PanelInventoryFastPanel : public eng::Component {
    ENGINE_COMPONENT(PanelInventoryFastPanel)
public:
    static void reflect(eng::Reflector& r);

    eng::Ref<PanelInventory> panelInventory;
    // Index = slot number.
    std::vector<eng::Ref<PanelInventoryFastSlot>> fastSlots;

    // Moves the selected stack to that slot (out of any other that held it), then drops the selection.
    void ClickSlot(int slot);
};

}  // namespace Veldrin::Interface::Game::Inventory
