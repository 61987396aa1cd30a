/*
 * Draws the chest side of the window from the record found under `id`. The caller sets `id` first;
 * ShowItems then keeps the chest in `box` and gives cell i its record i, emptying the cells after
 * the last one.
 */
#include "game/player/PanelPlayerChestRight.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "game/player/MyPlayer.h"
#include "game/player/PanelPlayerChestRightSlotTemplate.h"
#include "game/world/DropBox.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Interface::Game::PlayerChest::PanelPlayerChestRight,
                                Veldrin::Interface::FillScrollBox, "PanelPlayerChestRight")

namespace Veldrin::Interface::Game::PlayerChest {

void PanelPlayerChestRight::reflect(eng::Reflector& r) {
    r.field("id", &PanelPlayerChestRight::id).method("ShowItems", &PanelPlayerChestRight::ShowItems);
}

void PanelPlayerChestRight::ShowItems() {
    box = MyPlayer::instance().playerChest.Get(id);
    itemCountFill = static_cast<int>(box->items.size());
    // The list is padded to MAX_SIZE with empty places, but a chest holding more records than that
    // gets a place for each.
    itemCountAll = std::max(PlayerChestManager::MAX_SIZE, itemCountFill);
    FillItems(0);
    for (int i = 0; i < itemCountLoad; ++i) {
        if (PanelPlayerChestRightSlotTemplate* cell = cellAt(childDict, i)) {
            cell->SetItem(i < itemCountFill ? box->items[i] : nullptr);
        }
    }
}

void PanelPlayerChestRight::Clear() {
    // Releases this panel's share of the chest; the player model is asked again on the next
    // ShowItems. The cells hold records of their own and are emptied below.
    box = nullptr;
    for (int i = 0; i < itemCountLoad; ++i) {
        if (PanelPlayerChestRightSlotTemplate* cell = cellAt(childDict, i)) {
            cell->HideIcon();
        }
    }
}

}  // namespace Veldrin::Interface::Game::PlayerChest
