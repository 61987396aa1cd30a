#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Button;
class GameObject;
class Image;
class Toggle;
}  // namespace eng

class EventItemUpdateCount;
class ItemTemplate;
class PanelOption;
class RecipeTemplate;

namespace Veldrin::Interface::Game::Craft {

class PanelCraftBuyItem;
class PanelCraftIngredients;
class PanelCraftRecipe;
class PanelCraftRecipeInfo;

// The craft window, the Craft page of the in-game menu: five category tabs over pages of recipes,
// and the detail pane of the recipe chosen. Opened from the tab it lists every recipe, those that
// need no station first and the rest dimmed; opened at a station only that station's recipes.
class PanelCraft : public eng::Component {
    ENGINE_COMPONENT(PanelCraft)
public:
    static void reflect(eng::Reflector& r);

    eng::Ref<PanelCraftRecipe> craftRecipe;
    eng::Ref<PanelCraftRecipeInfo> craftRecipeInfo;
    eng::Ref<PanelCraftIngredients> craftIngredients;
    eng::Ref<PanelCraftBuyItem> craftBuyItem;
    std::string selectType;
    std::uint8_t page = 0;
    eng::Ref<eng::Button> btnNextPage;
    eng::Ref<eng::Button> btnPrevPage;
    eng::Ref<eng::Button> CraftButton;
    // One tab per recipe category, in the categories' order.
    std::vector<eng::Ref<eng::Toggle>> toggleGroup;
    // Per tab, shown while it is on; entries may be empty.
    std::vector<eng::Ref<eng::GameObject>> GroupBack;
    // Off while the window sets the tabs itself.
    bool UseToggle = true;
    // The station filter; empty for the general list.
    std::string craft_place;

    void SetCraftPlace(const std::string& station);
    void ResetSelectType();
    void SetSelectType(const std::string& category, int page);
    void ToogleOnValueChanged();
    void ShowPage();
    void BtnPage(int delta);
    void UpdatePage();
    void SelectItem(const std::shared_ptr<RecipeTemplate>& recipe);
    // Shows the recipe of the item, on the page of its category where it stands.
    void FindRecipe(const std::shared_ptr<ItemTemplate>& item);
    eng::Image* GetWeaponToggleImage();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnItemUpdateCount(EventItemUpdateCount& e);
    // The tab backgrounds and the category from the tabs that are on.
    void readToggles();
    PanelOption* menu() const;
};

}  // namespace Veldrin::Interface::Game::Craft
