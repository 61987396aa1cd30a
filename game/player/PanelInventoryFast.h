#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/player/PlayerItemsTemplate.h"

namespace eng {
class Transform;
}

namespace Veldrin::Interface::Game::Inventory {

class PanelFastInventorySlot;

// The quick bar of the game screen. It shows the stacks the bag window's quick bar assigns.
class PanelInventoryFast : public eng::Component {
    ENGINE_COMPONENT(PanelInventoryFast)
public:
    static void reflect(eng::Reflector& r);

    // The bar in the loaded scenes; null when none.
    static PanelInventoryFast* instance();

    // Index = slot number.
    std::vector<eng::Ref<PanelFastInventorySlot>> fastInventoryslot;

    // The stack in that slot only: any other slot holding it is emptied.
    void Assign(int slot, const ItemStack& item);
    // The icon of the first slot whose stack has that item id; null when none.
    eng::Transform* GetItemTransformById(int itemId) const;
};

}  // namespace Veldrin::Interface::Game::Inventory
