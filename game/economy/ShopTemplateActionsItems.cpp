/*
 * Builds, maps and prints item grant lines, and resolves a line's name to its item definition on
 * demand.
 */
#include "game/economy/ShopTemplateActionsItems.h"

#include <utility>

#include "game/core/ItemCollection.h"
#include "game/core/ItemTemplate.h"
#include "game/core/ParseObjects.h"

ShopTemplateActionsItems::ShopTemplateActionsItems(std::string name, int amount, bool bonus)
    : ShopTemplateAction(std::move(name), bonus), amount(amount) {}

std::shared_ptr<ItemTemplate> ShopTemplateActionsItems::itemInfo() const {
    // Once found, the definition stays even if name changes later. While the item collection is
    // not available the result is null.
    if (!itemInfo_) {
        if (auto items = ParseObjects::instance().items()) {
            itemInfo_ = items->GetTemplate(name);
        }
    }
    return itemInfo_;
}

// Replaces the kept definition; passing null makes the next read look it up by name again.
void ShopTemplateActionsItems::itemInfo(std::shared_ptr<ItemTemplate> definition) {
    itemInfo_ = std::move(definition);
}

std::string ShopTemplateActionsItems::ToString() const {
    return name + " " + std::to_string(amount) + " " + WeightText();
}

void ShopTemplateActionsItems::xml(plat::XmlMap<ShopTemplateActionsItems>& m) {
    m.base<ShopTemplateAction>();
    m.attribute("amount", &ShopTemplateActionsItems::amount);
    m.attribute("in_stock", &ShopTemplateActionsItems::InStock);
}
