#include "game/economy/ShopTemplate.h"

#include "game/core/ItemTemplate.h"

std::string ShopTemplate::GetNameNotLocalization() const {
    if (items.size() != 1) {
        return properties.name;
    }
    const std::shared_ptr<ItemTemplate> definition = items.front().itemInfo();
    return definition ? definition->itemName : std::string();
}
