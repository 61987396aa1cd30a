#pragma once

#include <map>
#include <vector>

#include "engine/core/Ref.h"
#include "game/player/FillScrollBox.h"
#include "game/player/PlayerItemsTemplate.h"

namespace Veldrin::Interface::Game::PlayerChest {

class PanelPlayerChestLeftSlotTemplate;

// The bag side of the chest window: one cell per bag cell, the stacks first in bag order.
class PanelPlayerChestLeft : public Veldrin::Interface::FillScrollBox {
    ENGINE_COMPONENT(PanelPlayerChestLeft)
public:
    static void reflect(eng::Reflector& r);

    std::vector<ItemStack> itemsSelect;
    std::map<int, eng::Ref<PanelPlayerChestLeftSlotTemplate>> childDict;

    void ShowItems();
    // Empties every cell and drops the stacks.
    void Clear();
};

}  // namespace Veldrin::Interface::Game::PlayerChest
