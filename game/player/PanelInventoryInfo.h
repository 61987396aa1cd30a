#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/player/PlayerItemsTemplate.h"

namespace eng {
class Text;
}

namespace Veldrin::Interface::Game::Inventory {

// The bag window's info box: the selected stack's name and description.
class PanelInventoryInfo : public eng::Component {
    ENGINE_COMPONENT(PanelInventoryInfo)
public:
    static void reflect(eng::Reflector& r);

    eng::Ref<eng::Text> textName;
    eng::Ref<eng::Text> textInfo;
    ItemStack selectItem;

    void Show(const ItemStack& item);
    // Both texts empty, no stack.
    void Clear();
};

}  // namespace Veldrin::Interface::Game::Inventory
