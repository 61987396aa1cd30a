#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/player/PlayerItemsTemplate.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

namespace Veldrin::Interface::Game::Inventory {

// The dialog that asks before a whole stack is thrown away for good.
class PanelInventortDeleteItem : public eng::Component {
    ENGINE_COMPONENT(PanelInventortDeleteItem)
public:
    static void reflect(eng::Reflector& r);

    eng::Ref<eng::Image> imgIcon;
    eng::Ref<eng::Text> textCount;
    ItemStack selectItem;

    void Show(const ItemStack& item);
    // Deletes the stack when it is still in the bag, then closes.
    void ClickBtnTrash();
    void Hide();
};

}  // namespace Veldrin::Interface::Game::Inventory
