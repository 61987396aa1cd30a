/*
 * Runs the crafting panel: a paged recipe list per category, with a detail view and an ingredients
 * view beside it. The state behind the list is craft_place (empty for the general list),
 * selectType and page, and ShowPage draws from these three. Code that jumps to a category goes
 * through SetSelectType, while the tabs' handler reads the category from the toggles and returns
 * to page 0. SelectItem fills the detail and ingredients, and item events refresh the views
 * through UpdatePage without changing the page.
 */
#include "game/world/PanelCraft.h"

#include <algorithm>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Toggle.h"
#include "game/core/Events.h"
#include "game/core/ItemTemplate.h"
#include "game/core/MissingParts.h"
#include "game/core/PanelOption.h"
#include "game/core/ParseObjects.h"
#include "game/core/RecipeCollection.h"
#include "game/core/RecipeTemplate.h"
#include "game/core/WorldEvents.h"
#include "game/services/MyAnalytics.h"
#include "game/world/CraftPlaceHeader.h"
#include "game/world/PanelCraftBuyItem.h"
#include "game/world/PanelCraftIngredients.h"
#include "game/world/PanelCraftRecipe.h"
#include "game/world/PanelCraftRecipeInfo.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Interface::Game::Craft::PanelCraft, eng::Component, "PanelCraft")

namespace Veldrin::Interface::Game::Craft {

namespace {

// A jump to an ingredient's recipe looks this far into its category.
constexpr int kFindPages = 5;

// Tolerates an unset reference, so optional parts of the panel can be left unassigned.
void setActive(const eng::Ref<eng::GameObject>& object, bool active) {
    if (object) {
        object->SetActive(active);
    }
}

}  // namespace

void PanelCraft::reflect(eng::Reflector& r) {
    r.field("craftRecipe", &PanelCraft::craftRecipe)
        .field("craftRecipeInfo", &PanelCraft::craftRecipeInfo)
        .field("craftIngredients", &PanelCraft::craftIngredients)
        .field("craftBuyItem", &PanelCraft::craftBuyItem)
        .field("selectType", &PanelCraft::selectType)
        .field("page", &PanelCraft::page)
        .field("btnNextPage", &PanelCraft::btnNextPage)
        .field("btnPrevPage", &PanelCraft::btnPrevPage)
        .field("CraftButton", &PanelCraft::CraftButton)
        .field("toggleGroup", &PanelCraft::toggleGroup)
        .field("GroupBack", &PanelCraft::GroupBack)
        .field("UseToggle", &PanelCraft::UseToggle)
        .field("craft_place", &PanelCraft::craft_place)
        .method("SetCraftPlace", &PanelCraft::SetCraftPlace)
        .method("ResetSelectType", &PanelCraft::ResetSelectType)
        .method("ToogleOnValueChanged", &PanelCraft::ToogleOnValueChanged)
        .method("ShowPage", &PanelCraft::ShowPage)
        .method("BtnPage", &PanelCraft::BtnPage)
        .method("UpdatePage", &PanelCraft::UpdatePage);
}

void PanelCraft::Awake() {
    warnMissingParts(*this, "PanelCraft",
                     {{"craftRecipe", bool(craftRecipe)},
                      {"craftRecipeInfo", bool(craftRecipeInfo)},
                      {"craftIngredients", bool(craftIngredients)}},
                     "recipes cannot be shown or crafted there");
    ToogleOnValueChanged();
    ShowPage();
}

void PanelCraft::OnEnable() {
    Events::instance().AddListener(this, &PanelCraft::OnItemUpdateCount);
    // Each opening starts on page 0 of the lit tab, with the station last set still in force.
    ToogleOnValueChanged();
    if (craftBuyItem) {
        craftBuyItem->Hide();
    }
}

void PanelCraft::OnDisable() {
    Events::instance().RemoveListener(this, &PanelCraft::OnItemUpdateCount);
    // The recipes are cleared before the unload, so that assets held only by them can go in the
    // same pass.
    ParseObjects::instance().ClearRecipes();
    eng::Resources::UnloadUnusedAssets();
}

void PanelCraft::OnDestroy() {
    Events::instance().RemoveListener(this, &PanelCraft::OnItemUpdateCount);
}

void PanelCraft::OnItemUpdateCount(EventItemUpdateCount&) {
    // The event's item is not looked at: any carried item may be an ingredient of what is shown.
    UpdatePage();
}

void PanelCraft::SetCraftPlace(const std::string& station) {
    // The station is stored first because SetSelectType ends in ShowPage, which reads it.
    craft_place = station;
    // A station opens on its first category that has recipes there: the camp fire has only food, and
    // an empty first page would leave the last recipe seen elsewhere in the detail.
    const char* first = RecipeCollection::types[0];
    if (std::shared_ptr<RecipeCollection> recipes = ParseObjects::instance().recipes()) {
        // The categories are tried in tab order: if the first has no recipes at this station but
        // the second and third do, the second opens. When none has any, or no recipes are loaded,
        // the first category stays.
        const auto* found = std::find_if(
            RecipeCollection::types.begin(), RecipeCollection::types.end(),
            [&](const char* category) { return !recipes->GetRecipeTemplate(station, category).empty(); });
        if (found != RecipeCollection::types.end()) {
            first = *found;
        }
    }
    SetSelectType(first, 0);
}

void PanelCraft::ResetSelectType() {
    // Emptying the station makes the ShowPage at the end of SetSelectType bring back the category
    // tabs and hide the station header.
    craft_place.clear();
    SetSelectType(RecipeCollection::types[0], 0);
}

void PanelCraft::SetSelectType(const std::string& category, int shown) {
    // While the flag is down, a run of the tabs' handler cannot overwrite selectType from
    // half-changed toggles.
    UseToggle = false;
    selectType = category;
    for (std::size_t i = 0; i < toggleGroup.size() && i < RecipeCollection::types.size(); ++i) {
        if (toggleGroup[i]) {
            // Quietly: the tabs' handler would show page 0 on the way.
            toggleGroup[i]->SetIsOnWithoutNotify(category == RecipeCollection::types[i]);
        }
    }
    UseToggle = true;
    // This lights the matching tab background. For a category without a tab no toggle is on, so
    // selectType keeps the value set above.
    readToggles();
    // The cast needs a value from 0 to 255; the callers here pass 0 to 4.
    page = static_cast<std::uint8_t>(shown);
    ShowPage();
}

void PanelCraft::ToogleOnValueChanged() {
    if (UseToggle) {
        readToggles();
    }
    page = 0;
    ShowPage();
}

// Toggles, categories and backgrounds are paired by index, and the shorter list sets the limit. If
// several toggles are on, the last one decides selectType; if none is, it stays unchanged.
void PanelCraft::readToggles() {
    for (std::size_t i = 0; i < toggleGroup.size() && i < RecipeCollection::types.size(); ++i) {
        const bool on = toggleGroup[i] && toggleGroup[i]->isOn();
        if (on) {
            selectType = RecipeCollection::types[i];
        }
        if (i < GroupBack.size()) {
            setActive(GroupBack[i], on);
        }
    }
}

void PanelCraft::ShowPage() {
    if (craftRecipe) {
        craftRecipe->ShowItems(craft_place, selectType, page);
    }
    if (PanelOption* option = menu()) {
        // The tabs and the station header take turns: the tabs show for the general list, the
        // header at a station. A header object without its component cannot name the station and
        // is hidden in both cases.
        setActive(option->TogglesMenu, craft_place.empty());
        CraftPlaceHeader* header =
            option->PlaceHeader ? option->PlaceHeader->GetComponent<CraftPlaceHeader>() : nullptr;
        if (header && !craft_place.empty()) {
            header->Show(craft_place);
        } else if (header) {
            header->Hide();
        } else {
            setActive(option->PlaceHeader, false);
        }
    }
    // Both flags are read after ShowItems, so they belong to the page just drawn. Without a recipe
    // list both count as true and both buttons are disabled.
    const bool first = !craftRecipe || craftRecipe->isFirst;
    const bool last = !craftRecipe || craftRecipe->isLast;
    if (btnNextPage) {
        btnNextPage->setInteractable(!last);
    }
    if (btnPrevPage) {
        btnPrevPage->setInteractable(!first);
    }
}

void PanelCraft::BtnPage(int delta) {
    // The sum is an int, so page 0 with a delta of -1 gives -1 and is refused, where byte
    // arithmetic would wrap to 255.
    const int next = page + delta;
    // The page number is a byte: a step back from the first page stays there.
    if (next < 0 || next > 255) {
        return;
    }
    page = static_cast<std::uint8_t>(next);
    ShowPage();
}

void PanelCraft::UpdatePage() {
    if (craftRecipe) {
        craftRecipe->UpdatePage();
    }
    if (craftRecipeInfo) {
        craftRecipeInfo->UpdateCount();
    }
    if (craftIngredients) {
        craftIngredients->UpdateMultiply();
    }
}

void PanelCraft::SelectItem(const std::shared_ptr<RecipeTemplate>& recipe) {
    if (!recipe) {
        return;
    }
    // A recipe tied to another station can be looked at but not prepared here: the detail shows
    // what it needs and the ingredients are emptied. It is not reported as viewed either. A recipe
    // without a station passes this test everywhere.
    if (!recipe->craft_place.empty() && recipe->craft_place != craft_place) {
        if (craftRecipeInfo) {
            craftRecipeInfo->Show(*recipe);
            craftRecipeInfo->ShowNeedType();
        }
        if (craftIngredients) {
            craftIngredients->SetTemplate(nullptr);
        }
        return;
    }
    if (craftRecipeInfo) {
        craftRecipeInfo->HideInfo();
        craftRecipeInfo->Show(*recipe);
    }
    if (craftIngredients) {
        craftIngredients->SetTemplate(recipe);
    }
    MyAnalytics::CraftRecipeViewed(recipe->recipe_name);
}

void PanelCraft::FindRecipe(const std::shared_ptr<ItemTemplate>& item) {
    if (!item) {
        return;
    }
    std::shared_ptr<RecipeCollection> recipes = ParseObjects::instance().recipes();
    std::shared_ptr<RecipeTemplate> recipe = recipes ? recipes->GetRecipe(item->itemName) : nullptr;
    // Without a recipe the item's plain information is shown; with a recipe whose type
    // IsStaticTypes rejects, the needed type is shown instead. Neither case touches the list or
    // its page.
    if (!recipe || !RecipeCollection::IsStaticTypes(recipe->type)) {
        if (craftRecipeInfo) {
            craftRecipeInfo->Show(item);
            if (recipe) {
                craftRecipeInfo->ShowNeedType();
            } else {
                craftRecipeInfo->ShowInfo();
            }
        }
        if (craftIngredients) {
            craftIngredients->SetTemplate(nullptr);
        }
        return;
    }
    if (!craftRecipe) {
        return;
    }
    // The list being shown is searched: at a station its own recipes, else the general list.
    for (int at = 0; at < kFindPages; ++at) {
        // Pages 0 to 4 are tried. If the recipe is on none of them, the loop ends and the panel
        // stays as it was.
        if (craftRecipe->FindOnPage(craft_place, recipe->type, static_cast<std::uint8_t>(at),
                                    recipe->recipe_name)) {
            // The page must be on display before SelectOnPage can pick the recipe from it.
            SetSelectType(recipe->type, at);
            craftRecipe->SelectOnPage(recipe->recipe_name);
            return;
        }
    }
}

eng::Image* PanelCraft::GetWeaponToggleImage() {
    // The image is found by position alone, as the second child of the second tab, so reordering
    // either changes the result. A missing step gives null.
    if (toggleGroup.size() < 2 || !toggleGroup[1]) {
        return nullptr;
    }
    eng::Transform* tab = toggleGroup[1]->transform();
    eng::Transform* child = tab->childCount() > 1 ? tab->GetChild(1) : nullptr;
    return child ? child->gameObject()->GetComponent<eng::Image>() : nullptr;
}

PanelOption* PanelCraft::menu() const {
    // Looked up among the parents on each call; null when there is no such menu above, and
    // ShowPage then leaves tabs and header alone.
    return gameObject()->GetComponentInParent<PanelOption>();
}

}  // namespace Veldrin::Interface::Game::Craft
