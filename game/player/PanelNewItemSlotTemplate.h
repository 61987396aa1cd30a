#pragma once

#include "engine/core/Ref.h"
#include "game/core/Currency.h"
#include "game/player/PlayerItemsTemplate.h"
#include "game/player/SlotTemplate.h"

namespace eng {
class GameObject;
class RectTransform;
}  // namespace eng

namespace Veldrin::Interface::Game::NewItem {

class PanelNewItem;

// One notice: an icon with the change in count, or with the delete mark. It rests a second, slides
// up to the top place and goes.
class PanelNewItemSlotTemplate : public SlotTemplate {
    ENGINE_COMPONENT(PanelNewItemSlotTemplate)
public:
    static void reflect(eng::Reflector& r);

    static constexpr float DELAY_TIME = 1;
    static constexpr float ONE_POS_SPEED = 0.1f;

    eng::Ref<PanelNewItem> panelNewItem;
    eng::Ref<eng::GameObject> imgDelete;
    eng::Ref<eng::RectTransform> _rect;

    void SetUpdateCount(const ItemStack& item, int delta);
    void SetDelete(const ItemStack& item);
    void SetCurrency(Currency currency, int delta);
    void Show() override;
    void Hide() override {}

private:
    void setDeleteMark(bool shown);
    void setItemIcon(const ItemStack& item);
};

}  // namespace Veldrin::Interface::Game::NewItem
