/*
 * Makes craft pages on demand and keeps them by key, so going back to a station, category and page
 * number shows the same object again. ShowItems records the request, has the page made if needed
 * and lets ShowPage swap the visible one. FindOnPage uses the same lookup, so a search can create
 * pages too. SelectOnPage and UpdatePage work on the page under the current key and do nothing
 * before ShowItems has set one that exists.
 */
#include "game/world/PanelCraftRecipe.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/core/ItemCollection.h"
#include "game/core/ParseObjects.h"
#include "game/core/RecipeCollection.h"
#include "game/core/RecipeTemplate.h"
#include "game/world/PanelCraftPage.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Interface::Game::Craft::PanelCraftRecipe, eng::Component,
                                "PanelCraftRecipe")

namespace Veldrin::Interface::Game::Craft {

void PanelCraftRecipe::reflect(eng::Reflector& r) {
    r.field("panelCraftPageTemplate", &PanelCraftRecipe::panelCraftPageTemplate)
        .field("isFirst", &PanelCraftRecipe::isFirst)
        .field("isLast", &PanelCraftRecipe::isLast)
        .field("craft_place", &PanelCraftRecipe::craft_place)
        .field("selectType", &PanelCraftRecipe::selectType)
        .field("page", &PanelCraftRecipe::page)
        .field("key", &PanelCraftRecipe::key);
}

std::string PanelCraftRecipe::Key(const std::string& station, const std::string& category,
                                  std::uint8_t page) {
    return station + category + std::to_string(page);
}

void PanelCraftRecipe::ShowItems(const std::string& station, const std::string& category,
                                 std::uint8_t shown) {
    craft_place = station;
    selectType = category;
    page = shown;
    key = Key(station, category, shown);
    // The result is not needed here: a page that was made is now in dict, where ShowPage finds it
    // by key. If none could be made, ShowPage finds nothing and handles that case.
    pageFor(station, category, shown);
    ShowPage();
}

void PanelCraftRecipe::ShowPage() {
    PanelCraftPage* current = nullptr;
    for (auto& [pageKey, made] : dict) {
        if (!made) {
            continue;
        }
        if (pageKey == key) {
            // The page is only remembered here and switched on after the loop, when all the others
            // are already hidden. Its OnEnable and its effect on the detail pane therefore come
            // last.
            current = made.get();
        } else {
            made->SetActive(false);
        }
    }
    if (!current) {
        // With no page to show, both flags are set, as they are for a list that fits on one page.
        isFirst = isLast = true;
        return;
    }
    current->SetActive(true);
    isFirst = current->isFirst;
    isLast = current->isLast;
}

bool PanelCraftRecipe::FindOnPage(const std::string& station, const std::string& category, std::uint8_t at,
                                  const std::string& recipeName) {
    // The page is created if it does not exist yet and stays in dict, so showing it later reuses
    // it. A number past the end gives an empty page, on which nothing is found.
    PanelCraftPage* found = pageFor(station, category, at);
    return found && found->FindOnPage(recipeName);
}

void PanelCraftRecipe::SelectOnPage(const std::string& recipeName) {
    auto it = dict.find(key);
    if (it != dict.end() && it->second) {
        it->second->SelectOnPage(recipeName);
    }
}

void PanelCraftRecipe::UpdatePage() {
    auto it = dict.find(key);
    if (it != dict.end() && it->second) {
        it->second->UpdateItem();
    }
}

PanelCraftPage* PanelCraftRecipe::pageFor(const std::string& station, const std::string& category,
                                          std::uint8_t at) {
    const std::string pageKey = Key(station, category, at);
    auto it = dict.find(pageKey);
    // An entry whose page is gone counts as missing, and CreateNewPage then replaces it under the
    // same key.
    if (it != dict.end() && it->second) {
        return it->second.get();
    }
    return CreateNewPage(station, category, at, pageKey);
}

PanelCraftPage* PanelCraftRecipe::CreateNewPage(const std::string& station, const std::string& category,
                                                std::uint8_t at, const std::string& pageKey) {
    if (!panelCraftPageTemplate) {
        eng::Log::warning("PanelCraftRecipe " + gameObject()->path() +
                          ": no page template; no recipes shown");
        return nullptr;
    }
    const std::vector<std::shared_ptr<RecipeTemplate>> list = recipeList(station, category);
    // Both ends are clamped to the list. With 45 recipes, page 2 runs from 40 to 45 and holds
    // five; page 3 would start at 60, is cut to 45 and comes out empty instead of reading past the
    // end.
    const std::size_t from = std::min<std::size_t>(static_cast<std::size_t>(at) * ITEM_ON_PAGE, list.size());
    const std::size_t to = std::min<std::size_t>(from + ITEM_ON_PAGE, list.size());

    eng::GameObject& original = *panelCraftPageTemplate->gameObject();
    eng::Transform* parent = original.transform()->parent();
    eng::GameObject* copy = eng::Instantiate(original, parent);
    PanelCraftPage* made = copy ? copy->GetComponent<PanelCraftPage>() : nullptr;
    if (!made) {
        return nullptr;
    }
    copy->setName(pageKey);
    // Scale, size and position are set from the template explicitly, so the copy takes the
    // template's place whatever Instantiate did with them.
    copy->transform()->setLocalScale(original.transform()->localScale());
    if (eng::RectTransform* rect = eng::rectOf(copy); rect && eng::rectOf(&original)) {
        rect->setSizeDelta(eng::rectOf(&original)->sizeDelta());
        rect->setAnchoredPosition(eng::rectOf(&original)->anchoredPosition());
    }
    const bool first = at == 0;
    // The page is last when the list ends at or before the page's end. With 40 recipes, page 1
    // gives 40 >= 40 and is last, so no empty page follows; with 45, page 1 is not last and page 2
    // is. An empty list makes page 0 both first and last.
    const bool last = static_cast<std::size_t>(at) * ITEM_ON_PAGE + ITEM_ON_PAGE >= list.size();
    made->SetSelectItem(
        {list.begin() + static_cast<std::ptrdiff_t>(from), list.begin() + static_cast<std::ptrdiff_t>(to)},
        first, last, station);
    dict[pageKey] = eng::Ref<PanelCraftPage>(made);
    return made;
}

std::vector<std::shared_ptr<RecipeTemplate>> PanelCraftRecipe::recipeList(const std::string& station,
                                                                          const std::string& category) {
    std::shared_ptr<RecipeCollection> recipes = ParseObjects::instance().recipes();
    if (!recipes) {
        return {};
    }
    std::vector<std::shared_ptr<RecipeTemplate>> list = recipes->GetRecipeTemplate(station, category);
    // Filtering happens before the list is cut into pages, so a left-out recipe leaves no gap and
    // does not count towards the page numbers. It removes entries from this local list only.
    std::erase_if(list, [&](const std::shared_ptr<RecipeTemplate>& recipe) {
        if (recipe->itemInfo()) {
            checkRecipe(*recipe);
            return false;
        }
        // A product the bag cannot hold: crafting it would only use the ingredients up.
        if (reported_.insert(recipe->recipe_name).second) {
            eng::Log::warning("Craft: the recipe \"" + recipe->recipe_name +
                              "\" makes an item that is not defined; it is left out");
        }
        return true;
    });
    return list;
}

// Logs a station or ingredients that no item defines, but leaves the recipe in the list. It shares
// reported_ with recipeList, so a name already logged is skipped; a recipe without faults is not
// recorded and is checked again with the next page. An empty craft_place needs no station and is
// not a fault.
void PanelCraftRecipe::checkRecipe(const RecipeTemplate& recipe) {
    std::shared_ptr<ItemCollection> items = ParseObjects::instance().items();
    if (!items || reported_.count(recipe.recipe_name)) {
        return;
    }
    std::string missing;
    if (!recipe.craft_place.empty() && !items->GetTemplate(recipe.craft_place)) {
        missing = "the station \"" + recipe.craft_place + "\"";
    }
    for (const Ingredients& ingredient : recipe.ingredient) {
        if (!items->GetTemplate(ingredient.item_name)) {
            // The comma goes in only when something stands before it, so a missing station and one
            // missing ingredient read as: the station "A", the ingredient "B".
            missing += (missing.empty() ? "" : ", ") + ("the ingredient \"" + ingredient.item_name + "\"");
        }
    }
    if (!missing.empty()) {
        reported_.insert(recipe.recipe_name);
        eng::Log::warning("Craft: the recipe \"" + recipe.recipe_name + "\" names " + missing +
                          ", which no item defines; it cannot be crafted");
    }
}

}  // namespace Veldrin::Interface::Game::Craft
