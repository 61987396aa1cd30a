#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/RecipeTemplate.h"

// The recipe document (root "recipe_templates").
class RecipeCollection {
public:
    static constexpr const char* kRoot = "recipe_templates";
    // The fixed categories, in the order of the craft window's tabs.
    static constexpr std::array<const char*, 5> types = {"Resources", "Weapon", "Buildings", "Clothes",
                                                         "Other"};

    std::vector<std::shared_ptr<RecipeTemplate>> Recipes;

    // Null, with data errors logged, when the document is missing, malformed or has another root; a
    // broken recipe is reported and skipped.
    static std::shared_ptr<RecipeCollection> LoadFromTextAsset(const std::string& path);
    static std::shared_ptr<RecipeCollection> LoadFromText(std::string_view text, const std::string& source,
                                                          std::vector<std::string>& errors);

    // The first recipe for that product; null when none.
    std::shared_ptr<RecipeTemplate> GetRecipe(const std::string& name) const;
    // The recipes of exactly that category. At a station only the station's own, in document order;
    // without one every recipe of the category, those that need no station first.
    std::vector<std::shared_ptr<RecipeTemplate>> GetRecipeTemplate(const std::string& station,
                                                                   const std::string& category) const;
    static bool IsStaticTypes(const std::string& category);
};
