#pragma once

#include <map>
#include <memory>

#include "engine/core/Ref.h"
#include "game/player/FillScrollBox.h"

class DropBox;

namespace Veldrin::Interface::Game::PlayerChest {

class PanelPlayerChestRightSlotTemplate;

// The chest side of the chest window: the chest's records first, then empty places up to its size.
class PanelPlayerChestRight : public Veldrin::Interface::FillScrollBox {
    ENGINE_COMPONENT(PanelPlayerChestRight)
public:
    static void reflect(eng::Reflector& r);

    int id = 0;
    std::shared_ptr<DropBox> box;
    std::map<int, eng::Ref<PanelPlayerChestRightSlotTemplate>> childDict;

    // Draws chest `id`; a chest that never held anything gets its empty record here.
    void ShowItems();
    // Empties every cell and forgets the record.
    void Clear();
};

}  // namespace Veldrin::Interface::Game::PlayerChest
