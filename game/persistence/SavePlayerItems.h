#pragma once

#include <memory>
#include <optional>
#include <string>

#include "game/core/ItemTemplate.h"
#include "platform/xml/XmlSerializer.h"

// The saved item entry of loot bags and chests.
class SavePlayerItems {
public:
    int itemTemplateId = 0;
    int itemObjectId = 0;
    int itemCount = 0;
    int itemDurability = 0;
    bool isEquipped = false;

    SavePlayerItems() = default;
    // A copy of `item` with `count` items and object id 0.
    SavePlayerItems(const SavePlayerItems& item, int count);

    // The stored name when there is one, else the name of the definition with id itemTemplateId;
    // nothing when no definition has that id.
    std::optional<std::string> itemName() const;
    void setItemName(std::string name) { _itemName = std::move(name); }
    // The cached definition, else the one with id itemTemplateId (then cached); null when none.
    std::shared_ptr<ItemTemplate> itemInfo() const;
    void setItemInfo(std::shared_ptr<ItemTemplate> info) { _itemInfo = std::move(info); }

    std::string ToString() const;

    static constexpr const char* xmlType = "SavePlayerItems";
    // Elements in order: the five stored members, then "itemName" and "itemInfo" as the getters give them.
    void writeXml(pugi::xml_node& node) const;
    bool readXml(const pugi::xml_node& node, std::string& error);

private:
    std::string _itemName;
    mutable std::shared_ptr<ItemTemplate> _itemInfo;
};
