/*
 * Draws the bag side of the chest window from a copy of the bag's stack list. Cell i shows stack
 * i, and the cells after the last stack are emptied. Taps are handled by the cells, not here.
 */
#include "game/player/PanelPlayerChestLeft.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "game/player/MyPlayer.h"
#include "game/player/PanelPlayerChestLeftSlotTemplate.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Interface::Game::PlayerChest::PanelPlayerChestLeft,
                                Veldrin::Interface::FillScrollBox, "PanelPlayerChestLeft")

namespace Veldrin::Interface::Game::PlayerChest {

void PanelPlayerChestLeft::reflect(eng::Reflector& r) {
    r.method("ShowItems", &PanelPlayerChestLeft::ShowItems);
}

void PanelPlayerChestLeft::ShowItems() {
    const MyPlayer& player = MyPlayer::instance();
    itemsSelect = player.items.Items;
    // With 3 stacks in a bag of size 20, itemCountFill is 3 and itemCountAll is 20; with 25 stacks
    // in that bag, both are 25.
    itemCountFill = static_cast<int>(itemsSelect.size());
    // A bag holding more stacks than cells (a smaller bag in an older save) still shows every stack.
    itemCountAll = std::max(player.bag.size, itemCountFill);
    FillItems(0);
    for (int i = 0; i < itemCountLoad; ++i) {
        if (PanelPlayerChestLeftSlotTemplate* cell = cellAt(childDict, i)) {
            // Cells past the last stack get null, which empties them; otherwise they would keep a
            // stack from the previous draw.
            cell->SetItem(i < itemCountFill ? itemsSelect[i] : nullptr);
        }
    }
}

void PanelPlayerChestLeft::Clear() {
    // Each cell holds its own handle to a stack, so clearing the list is not enough and the cells
    // are emptied as well.
    itemsSelect.clear();
    for (int i = 0; i < itemCountLoad; ++i) {
        if (PanelPlayerChestLeftSlotTemplate* cell = cellAt(childDict, i)) {
            cell->HideIcon();
        }
    }
}

}  // namespace Veldrin::Interface::Game::PlayerChest
