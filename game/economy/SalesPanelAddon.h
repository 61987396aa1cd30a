#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/economy/ShopCategory.h"

namespace eng {
class GameObject;
class Image;
class Sprite;
class Text;
}  // namespace eng

class ShopTemplate;

namespace Veldrin::Interface::Game::Shop {
class PanelShopGold;
}

namespace Veldrin::Interface::Game::Sales {

class CategoryDiscountSaleParams;

// The shop window's view of the running sale: a discount or bonus mark on each item section it
// covers, and on the entry in view the sale price plank, the discount ribbon or the extra-amount
// ribbon. The entry's own price text stays the catalogue price.
class SalesPanelAddon : public eng::Component {
    ENGINE_COMPONENT(SalesPanelAddon)
public:
    static void reflect(eng::Reflector& r);

    std::shared_ptr<eng::Sprite> BonusSprite;
    std::shared_ptr<eng::Sprite> DiscountSprite;
    // One mark and label per item section, in ShopCategory order Resources..Buildings.
    std::vector<eng::Ref<eng::Image>> GroupSaleImages;
    std::vector<eng::Ref<eng::Text>> GroupSaleText;
    eng::Ref<eng::GameObject> NewPricePlank;
    eng::Ref<eng::Text> NewPriceText;
    eng::Ref<eng::GameObject> PricePercentCoefRibbon;
    eng::Ref<eng::Text> PricePercentCoefText;
    eng::Ref<eng::GameObject> NewQuantityRibbon;
    eng::Ref<eng::Text> MainItemsCounText;
    eng::Ref<eng::Text> AddedItemCountText;
    // Not used by the add-on.
    eng::Ref<eng::GameObject> AddCoinsRibbon;
    eng::Ref<Veldrin::Interface::Game::Shop::PanelShopGold> PanelGold;

    // When the menu scene is created: the section actions, then the marks.
    void Init();
    // The section marks of the applied sale.
    void UpdateCurrentSale();
    // The sale view of one entry (the item detail panel's).
    void UpdateShopItemSale(const std::shared_ptr<ShopTemplate>& shopItem);
    void SetCategorySaleToggle(int index, const std::shared_ptr<eng::Sprite>& sprite, const std::string& key);
    void SetOffSalesSprites();
    void SetOffItemSaleElements();
    void SetNewItemAmount(const ShopTemplate& shopItem, int addAmount);
    void SetNewItemPrice(const ShopTemplate& shopItem, float newPrice);
    void SetNewItemPrice(const ShopTemplate& shopItem, const CategoryDiscountSaleParams& discountParams);

    void OnEnable() override;
    void OnDisable() override;

private:
    std::map<ShopCategory, std::function<void(const std::shared_ptr<eng::Sprite>&, const std::string&)>>
        _categoryToggleActions;

    // The entry in view, whose sale view follows each step: a sale that ends while it shows must not
    // leave its price there.
    std::shared_ptr<ShopTemplate> _shopItem;

    void mark(ShopCategory category, bool discount);
};

}  // namespace Veldrin::Interface::Game::Sales
