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

class ItemTemplate;

namespace Veldrin::Interface::Game::Craft {

class PanelCraft;

// The info panel of the detail pane: an item's full description, or the notice that its recipe
// needs a station, with a button that leads to the station's own recipe.
class PanelCraftInfo : public eng::Component {
    ENGINE_COMPONENT(PanelCraftInfo)
public:
    static void reflect(eng::Reflector& r);

    eng::Ref<eng::Text> textInfo;
    eng::Ref<eng::Image> CraftPlaceImage;
    eng::Ref<eng::GameObject> NeedPanel;
    eng::Ref<eng::Text> NeedText;
    // Named like its class, as the content names it.
    eng::Ref<Craft::PanelCraft> PanelCraft;
    std::shared_ptr<ItemTemplate> selectItem;
    // The station the need notice names.
    std::string _craftPlace;

    // A second tap on the same item closes the panel when the item has a recipe.
    void Show(const std::shared_ptr<ItemTemplate>& item);
    void Hide();
    void ShowNeedType(const std::shared_ptr<ItemTemplate>& item);
    // Nothing when the station has no item definition to lead to.
    void FindCraftplace();
};

}  // namespace Veldrin::Interface::Game::Craft
