#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Button;
class Image;
class Sprite;
class Text;
}  // namespace eng

class ItemTemplate;
class RecipeTemplate;

namespace Veldrin::Interface::Game::Craft {

class PanelCraftBuyItem;
class PanelCraftInfo;

// The product section of the craft window's detail pane: name, description, icon and how many the
// bag holds, with a button that buys the product from the shop.
class PanelCraftRecipeInfo : public eng::Component {
    ENGINE_COMPONENT(PanelCraftRecipeInfo)
public:
    static void reflect(eng::Reflector& r);

    eng::Ref<PanelCraftBuyItem> panelBuyItem;
    eng::Ref<PanelCraftInfo> craftInfo;
    eng::Ref<eng::Text> textName;
    eng::Ref<eng::Text> textInfo;
    eng::Ref<eng::Text> textCount;
    eng::Ref<eng::Image> imgIcon;
    eng::Ref<eng::Button> BtnBuy;
    eng::Ref<eng::Image> BtnBuyImg;
    // The buy picture when the shop sells the product, and when it does not.
    std::shared_ptr<eng::Sprite> addEnable;
    std::shared_ptr<eng::Sprite> addDisable;
    std::shared_ptr<ItemTemplate> selectItem;

    void Show(const std::shared_ptr<ItemTemplate>& item);
    void Show(const RecipeTemplate& recipe);
    void UpdateCount();
    void ShowNeedType();
    void ShowInfo();
    void HideInfo();
    void ClickBuyItem();

    void OnDisable() override;

private:
    bool sold_ = false;
};

}  // namespace Veldrin::Interface::Game::Craft
