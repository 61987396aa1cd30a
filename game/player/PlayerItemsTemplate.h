#pragma once

#include <memory>

#include "game/core/ItemTemplate.h"
#include "platform/xml/XmlSerializer.h"

// One inventory stack. The inventory's rules arrive with the inventory; this is the stack's data
// and the stored form the inventory file keeps.
class PlayerItemsTemplate {
public:
    std::shared_ptr<ItemTemplate> itemInfo;  // shared with the item collection; null without a definition
    int itemObjectId = 0;
    int itemCount = 0;
    int itemDurability = 0;
    bool isEquipped = false;

    virtual ~PlayerItemsTemplate() = default;

    static constexpr const char* xmlType = "item";
    static void xml(plat::XmlMap<PlayerItemsTemplate>& m) {
        m.attribute("id", &PlayerItemsTemplate::itemObjectId);
        m.attribute("count", &PlayerItemsTemplate::itemCount);
        m.attribute("durability", &PlayerItemsTemplate::itemDurability);
        m.attribute("equipped", &PlayerItemsTemplate::isEquipped);
        m.element("item_template", &PlayerItemsTemplate::itemInfo);
    }
};
