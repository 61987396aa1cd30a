#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
class Image;
class Text;
}  // namespace eng

class ShopTemplate;

namespace Veldrin::Interface::Game::Craft {

// The pop-up that buys a missing ingredient or the product from the shop, or, when the wallet is
// short of the entry's own currency, leads to the gold page instead.
class PanelCraftBuyItem : public eng::Component {
    ENGINE_COMPONENT(PanelCraftBuyItem)
public:
    static void reflect(eng::Reflector& r);

    eng::Ref<eng::Image> itemIcon;
    eng::Ref<eng::Text> itemCount;
    eng::Ref<eng::Text> itemCost;
    eng::Ref<eng::GameObject> btnBuyItem;
    eng::Ref<eng::GameObject> btnAddGold;
    eng::Ref<eng::GameObject> textMoreGold;
    std::shared_ptr<ShopTemplate> shopTemplate;

    // An item the shop does not sell leaves the pop-up as it was.
    void ClickItem(const std::string& itemName, int count);
    void BuyItem();
    void AddGold();
    void Show();
    void Hide();
};

}  // namespace Veldrin::Interface::Game::Craft
