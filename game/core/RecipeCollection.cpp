#include "game/core/RecipeCollection.h"

#include <algorithm>

#include "game/core/DesignDocument.h"
#include "platform/xml/XmlSerializer.h"

std::shared_ptr<RecipeCollection> RecipeCollection::LoadFromTextAsset(const std::string& path) {
    return DesignDocument::LoadAsset<RecipeCollection>(path);
}

std::shared_ptr<RecipeCollection> RecipeCollection::LoadFromText(std::string_view text,
                                                                 const std::string& source,
                                                                 std::vector<std::string>& errors) {
    return DesignDocument::Read<RecipeCollection>(
        text, source, errors, [&](RecipeCollection& collection, const pugi::xml_node& root) {
            DesignDocument::ReadEntries<RecipeTemplate>(
                root, "recipe_template", errors, [&](RecipeTemplate&& recipe, const pugi::xml_node&) {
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
