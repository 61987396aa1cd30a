/*
 * Switches one panel between two contents: an item's description and the notice naming the station
 * its recipe needs. Show brings up the description and also acts as a toggle, while ShowNeedType
 * brings up the notice and remembers the station in _craftPlace. FindCraftplace later reads that
 * name to lead the craft window to the station's recipe. Both ways of showing record the item in
 * selectItem, which is what Show compares against to recognise a repeated tap.
 */
#include "game/world/PanelCraftInfo.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/core/ItemCollection.h"
#include "game/core/ItemTemplate.h"
#include "game/core/Localization.h"
#include "game/core/MyLoad.h"
#include "game/core/ParseObjects.h"
#include "game/core/RecipeCollection.h"
#include "game/core/RecipeTemplate.h"
#include "game/world/PanelCraft.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Interface::Game::Craft::PanelCraftInfo, eng::Component,
                                "PanelCraftInfo")

namespace Veldrin::Interface::Game::Craft {

namespace {

// Recipes are looked up by the item's name; null means there is no recipe or no recipe collection.
std::shared_ptr<RecipeTemplate> recipeOf(const ItemTemplate& item) {
    std::shared_ptr<RecipeCollection> recipes = ParseObjects::instance().recipes();
    return recipes ? recipes->GetRecipe(item.itemName) : nullptr;
}

void setShown(eng::Component* part, bool shown) {
    if (part) {
        part->gameObject()->SetActive(shown);
    }
}

}  // namespace

void PanelCraftInfo::reflect(eng::Reflector& r) {
    r.field("textInfo", &PanelCraftInfo::textInfo)
        .field("CraftPlaceImage", &PanelCraftInfo::CraftPlaceImage)
        .field("NeedPanel", &PanelCraftInfo::NeedPanel)
        .field("NeedText", &PanelCraftInfo::NeedText)
        .field("PanelCraft", &PanelCraftInfo::PanelCraft)
        .field("_craftPlace", &PanelCraftInfo::_craftPlace)
        .method("Hide", &PanelCraftInfo::Hide)
        .method("FindCraftplace", &PanelCraftInfo::FindCraftplace);
}

// The need notice is taken down before the null check, so a null item still removes it but leaves
// the description and the selection alone.
void PanelCraftInfo::Show(const std::shared_ptr<ItemTemplate>& item) {
    if (NeedPanel) {
        NeedPanel->SetActive(false);
    }
    if (!item) {
        return;
    }
    const bool shown = gameObject()->activeSelf();
    // Items are compared by pointer, not by name. A closed panel counts as a new request, so
    // tapping the item that was just toggled off opens it again.
    if (!selectItem || selectItem != item || !shown) {
        selectItem = item;
        setShown(textInfo.get(), true);
        if (textInfo) {
            textInfo->setText(item->GetInfoLocalization());
        }
        gameObject()->SetActive(true);
        return;
    }
    // Reached on a repeated tap while the panel is open. An item without a recipe keeps its
    // description on display.
    if (recipeOf(*item)) {
        gameObject()->SetActive(false);
    }
}

void PanelCraftInfo::Hide() {
    selectItem.reset();
    if (textInfo) {
        textInfo->setText(std::string());
    }
    gameObject()->SetActive(false);
}

// A null item or one without a recipe returns before anything is changed, so the panel keeps its
// former content.
void PanelCraftInfo::ShowNeedType(const std::shared_ptr<ItemTemplate>& item) {
    if (!item) {
        return;
    }
    std::shared_ptr<RecipeTemplate> recipe = recipeOf(*item);
    if (!recipe) {
        eng::Log::warning("PanelCraftInfo.ShowNeedType: \"" + item->itemName + "\" has no recipe");
        return;
    }
    selectItem = item;
    _craftPlace = recipe->craft_place;
    if (NeedPanel) {
        NeedPanel->SetActive(true);
    }
    if (NeedText) {
        // The station name completes both the text key and the icon path: a craft_place of "Forge"
        // would give "#ForCraftingNeedsForge" and "icon/Forge".
        NeedText->setText(Localization::GetText("#ForCraftingNeeds" + _craftPlace));
    }
    if (CraftPlaceImage) {
        const std::string path = "icon/" + _craftPlace;
        std::shared_ptr<eng::Sprite> sprite = MyLoad::sprite(path, true);
        CraftPlaceImage->setSprite(sprite ? sprite : eng::Sprite::missing(path));
    }
    // The description gives way to the notice; Show turns it back on when it next fills in the
    // text.
    setShown(textInfo.get(), false);
    gameObject()->SetActive(true);
}

// The station is itself looked up as an item, with _craftPlace as the item name, because
// FindRecipe takes an item.
void PanelCraftInfo::FindCraftplace() {
    std::shared_ptr<ItemCollection> items = ParseObjects::instance().items();
    std::shared_ptr<ItemTemplate> station = items ? items->GetTemplate(_craftPlace) : nullptr;
    if (!station || !PanelCraft) {
        return;
    }
    PanelCraft->FindRecipe(station);
}

}  // namespace Veldrin::Interface::Game::Craft
