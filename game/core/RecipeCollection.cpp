#include "game/core/RecipeCollection.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "game/core/DesignDocument.h"
#include "platform/xml/XmlSerializer.h"

namespace {

// Counts past this stay within an int even at the craft window's largest multiplier (999).
constexpr int kMostPerCraft = 1000000;

bool countFits(int count) {
    return count >= 1 && count <= kMostPerCraft;
}

// One line per item, counts added, in the order of first mention; each repeat is named in `errors`.
void mergeRepeatedIngredients(RecipeTemplate& recipe, const pugi::xml_node& node,
                              std::vector<std::string>& errors) {
    std::vector<Ingredients> merged;
    for (const Ingredients& ingredient : recipe.ingredient) {
        auto same = std::find_if(merged.begin(), merged.end(),
                                 [&](const Ingredients& m) { return m.item_name == ingredient.item_name; });
        if (same == merged.end()) {
            merged.push_back(ingredient);
            continue;
        }
        errors.push_back(DesignDocument::Where(node) + "recipe \"" + recipe.recipe_name + "\" lists \"" +
                         ingredient.item_name + "\" again; the counts are added");
        // A bad count is kept for the fault check to name; two good ones add up within an int.
        if (!countFits(same->item_count)) {
            continue;
        }
        same->item_count = countFits(ingredient.item_count) ? same->item_count + ingredient.item_count
                                                            : ingredient.item_count;
    }
    recipe.ingredient = std::move(merged);
}

// Why a recipe cannot be crafted as written, or empty: a count below one would make items from nothing
// or take them back, and a second recipe of a name on one station's tab would show twice there.
std::string recipeFault(const RecipeCollection& collection, const RecipeTemplate& recipe) {
    if (!countFits(recipe.product_item_count)) {
        return "makes " + std::to_string(recipe.product_item_count);
    }
    for (const Ingredients& ingredient : recipe.ingredient) {
        if (!countFits(ingredient.item_count)) {
            return "needs " + std::to_string(ingredient.item_count) + " of \"" + ingredient.item_name + "\"";
        }
    }
    const bool twice = std::any_of(collection.Recipes.begin(), collection.Recipes.end(), [&](const auto& r) {
        return r->recipe_name == recipe.recipe_name && r->craft_place == recipe.craft_place &&
               r->type == recipe.type;
    });
    if (twice) {
        return "is listed a second time on its station's tab";
    }
    return {};
}

// The names the recipe reader knows.
const DesignNames kNames{{
    {"recipe_templates", {}, {"recipe_template"}},
    {"recipe_template", {"name", "product_item_count", "type_tabs", "craft_place"}, {"ingredient"}},
    {"ingredient", {"name", "count"}, {}},
}};

}  // namespace

std::shared_ptr<RecipeCollection> RecipeCollection::LoadFromTextAsset(const std::string& path) {
    return DesignDocument::LoadAsset<RecipeCollection>(path);
}

std::shared_ptr<RecipeCollection> RecipeCollection::LoadFromText(std::string_view text,
                                                                 const std::string& source,
                                                                 std::vector<std::string>& errors) {
    return DesignDocument::Read<RecipeCollection>(
        text, source, kNames, errors, [&](RecipeCollection& collection, const pugi::xml_node& root) {
            DesignDocument::ReadEntries<RecipeTemplate>(
                root, "recipe_template", errors, [&](RecipeTemplate&& recipe, const pugi::xml_node& node) {
                    // A misspelt ingredient is read as none: the recipe would be crafted for less.
                    if (DesignDocument::HasUnknownNames(node, kNames)) {
                        errors.push_back(DesignDocument::Where(node) + "recipe \"" + recipe.recipe_name +
                                         "\" holds a name this reader does not know, perhaps a misspelt "
                                         "ingredient; skipped");
                        return;
                    }
                    mergeRepeatedIngredients(recipe, node, errors);
                    const std::string fault = recipeFault(collection, recipe);
                    if (!fault.empty()) {
                        errors.push_back(DesignDocument::Where(node) + "recipe \"" + recipe.recipe_name +
                                         "\" " + fault + "; skipped");
                        return;
                    }
                    collection.Recipes.push_back(std::make_shared<RecipeTemplate>(std::move(recipe)));
                });
        });
}

std::shared_ptr<RecipeTemplate> RecipeCollection::GetRecipe(const std::string& name) const {
    for (const auto& recipe : Recipes) {
        if (recipe->recipe_name == name) {
            return recipe;
        }
    }
    return nullptr;
}

std::vector<std::shared_ptr<RecipeTemplate>> RecipeCollection::GetRecipeTemplate(
    const std::string& station, const std::string& category) const {
    std::vector<std::shared_ptr<RecipeTemplate>> kept;
    for (const auto& recipe : Recipes) {
        if (recipe->type == category && (station.empty() || recipe->craft_place == station)) {
            kept.push_back(recipe);
        }
    }
    if (station.empty()) {
        std::stable_partition(kept.begin(), kept.end(), [](const auto& r) { return r->craft_place.empty(); });
    }
    return kept;
}

bool RecipeCollection::IsStaticTypes(const std::string& category) {
    return std::find(types.begin(), types.end(), category) != types.end();
}
