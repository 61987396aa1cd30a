#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Image;
class RectTransform;
class Text;
}  // namespace eng

class ShopTemplate;
struct ShopTemplateActionsItems;

namespace Veldrin::Interface::Game::Shop {

class PanelShopItemSelect;

// One row of the item-line list: the item's icon, name and count.
class PanelShopItemIngredientTemplate : public eng::Component {
    ENGINE_COMPONENT(PanelShopItemIngredientTemplate)
public:
    static void reflect(eng::Reflector& r);

    eng::Ref<eng::Image> imgIcon;
    eng::Ref<eng::Text> textName, textCount;

    void SetIngredient(const ShopTemplateActionsItems& line);
    void Hide();
};

// The list of an entry's item lines, opened from the detail panel's info button.
class PanelShopItemIngredients : public eng::Component {
    ENGINE_COMPONENT(PanelShopItemIngredients)
public:
    static void reflect(eng::Reflector& r);

    static constexpr float TemplateHight = 50;

    eng::Ref<PanelShopItemSelect> panelShopItemSelect;
    eng::Ref<eng::RectTransform> panelContentRectTransform;
    eng::Ref<eng::RectTransform> panelTemplateRectTransform;
    std::vector<eng::Ref<PanelShopItemIngredientTemplate>> childObject;
    std::shared_ptr<ShopTemplate> selectTemplate;

    void SetTemplate(std::shared_ptr<ShopTemplate> entry);
    void SetChild();
    PanelShopItemIngredientTemplate* GetChild(int index);
    void Hide();
};

}  // namespace Veldrin::Interface::Game::Shop
