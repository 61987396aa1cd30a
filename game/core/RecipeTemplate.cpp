/*
 * Maps recipe and ingredient XML attributes onto their fields, and fetches the product's item
 * definition and icon by recipe_name on demand.
 */
#include "game/core/RecipeTemplate.h"

#include "game/core/ItemCollection.h"
#include "game/core/MyLoad.h"
#include "game/core/ParseObjects.h"
#include "platform/xml/XmlSerializer.h"

void Ingredients::xml(plat::XmlMap<Ingredients>& m) {
    m.attribute("name", &Ingredients::item_name);
    m.attribute("count", &Ingredients::item_count);
}

void RecipeTemplate::xml(plat::XmlMap<RecipeTemplate>& m) {
    m.attribute("name", &RecipeTemplate::recipe_name);
    m.attribute("product_item_count", &RecipeTemplate::product_item_count);
    m.attribute("type_tabs", &RecipeTemplate::type);
    m.attribute("craft_place", &RecipeTemplate::craft_place);
    m.flatList("ingredient", &RecipeTemplate::ingredient);
}

std::shared_ptr<ItemTemplate> RecipeTemplate::itemInfo() {
    // A failed lookup is not remembered: while the items document or the entry is absent, each
    // call searches again.
    if (!itemInfo_) {
        if (auto items = ParseObjects::instance().items()) {
            itemInfo_ = items->GetTemplate(recipe_name);
        }
    }
    return itemInfo_;
}

std::shared_ptr<eng::Sprite> RecipeTemplate::GetIcon() {
    // The flag marks the attempt, so a null icon is kept too and not requested again.
    if (!iconLoaded_) {
        iconLoaded_ = true;
        icon_ = MyLoad::GetIcon(recipe_name, false);
    }
    return icon_;
}
