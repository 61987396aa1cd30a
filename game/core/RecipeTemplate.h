#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/core/Ingredients.h"

namespace eng {
class Sprite;
}  // namespace eng

class ItemTemplate;

// One recipe (element "recipe_template").
class RecipeTemplate {
public:
    // The product's item name; also the recipe's key.
    std::string recipe_name;
    int product_item_count = 1;
    // The category tab, normally one of RecipeCollection's types.
    std::string type;
    // The craft station the recipe needs; empty for none.
    std::string craft_place;
    std::vector<Ingredients> ingredient;

    static void xml(plat::XmlMap<RecipeTemplate>& m);

    // The product's definition, looked up by name on first use and kept once found.
    std::shared_ptr<ItemTemplate> itemInfo();
    void setItemInfo(std::shared_ptr<ItemTemplate> item) { itemInfo_ = std::move(item); }

    // Loaded on the first call and kept.
    std::shared_ptr<eng::Sprite> GetIcon();

private:
    std::shared_ptr<ItemTemplate> itemInfo_;
    std::shared_ptr<eng::Sprite> icon_;
    bool iconLoaded_ = false;
};
