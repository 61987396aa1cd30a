#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/Ingredients.h"

namespace eng {
class Button;
class Image;
class Sprite;
class Text;
}  // namespace eng

class ItemTemplate;

namespace Veldrin::Interface::Game::Craft {

class PanelCraft;
class PanelCraftBuyItem;

// One ingredient row: the item, owned / needed on a grey or red badge, and a button that buys the
// item from the shop. A tap on the row leads to the ingredient's own recipe.
class PanelCraftIngredientTemplate : public eng::Component {
    ENGINE_COMPONENT(PanelCraftIngredientTemplate)
public:
    static void reflect(eng::Reflector& r);

    eng::Ref<PanelCraft> panelCraft;
    eng::Ref<PanelCraftBuyItem> panelBuyItem;
    eng::Ref<eng::Image> imgIcon;
    eng::Ref<eng::Text> textName;
    eng::Ref<eng::Text> textCount;
    eng::Ref<eng::Image> imgCount;
    std::shared_ptr<eng::Sprite> spCountGray;
    std::shared_ptr<eng::Sprite> spCountRed;
    eng::Ref<eng::Button> BtnBuy;
    eng::Ref<eng::Image> BtnBuyImg;
    std::shared_ptr<eng::Sprite> addDisable;
    std::shared_ptr<eng::Sprite> addEnable;
    Ingredients ingredient;
    std::shared_ptr<ItemTemplate> itemTemplate;
    std::int16_t multiply = 1;

    void SetIngredient(const Ingredients& ingredient, std::int16_t multiplier);
    void UpdateTemplate();
    void UpdateCount(std::int16_t multiplier);
    void UpdateCount();
    void Hide();
    void ClickItem();
    void ClickBuyItem();

private:
    bool sold_ = false;
};

}  // namespace Veldrin::Interface::Game::Craft
