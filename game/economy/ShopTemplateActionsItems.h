#pragma once

#include <memory>
#include <optional>
#include <string>

#include "game/economy/ShopTemplateAction.h"

class ItemTemplate;

// An item grant line: `amount` items of the definition named `name`.
struct ShopTemplateActionsItems : ShopTemplateAction {
    int amount = 1;
    // Stock figure carried with the line; nothing reads it.
    std::optional<int> InStock;

    ShopTemplateActionsItems() = default;
    ShopTemplateActionsItems(std::string name, int amount, bool bonus = false);

    // The item definition named by `name`, looked up on first read and kept; a failed lookup is
    // tried again on the next read. Never stored.
    std::shared_ptr<ItemTemplate> itemInfo() const;
    void itemInfo(std::shared_ptr<ItemTemplate> definition);

    // "name amount weight" for developer logs; the weight is empty when absent.
    std::string ToString() const;

    static constexpr const char* xmlType = "add_item";
    static void xml(plat::XmlMap<ShopTemplateActionsItems>& m);

private:
    mutable std::shared_ptr<ItemTemplate> itemInfo_;
};
