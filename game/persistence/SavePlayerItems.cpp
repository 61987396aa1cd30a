/*
 * Resolves an item's name and definition on demand from the parsed item collection, and converts
 * the entry to and from XML through a plain helper struct. Writing fills that struct from the
 * getters, so the XML carries the resolved name and definition even when the entry stores neither.
 * Reading goes through a temporary struct as well, and the entry's fields are assigned only after
 * the whole node has been read.
 */
#include "game/persistence/SavePlayerItems.h"

#include "game/core/ItemCollection.h"
#include "game/core/ParseObjects.h"

namespace {

// The element form: what the getters give, written and read in one pass.
struct StoredItem {
    // The order of these fields matters: writeXml and readXml fill the struct by position, and two
    // swapped ints would still compile.
    int itemTemplateId = 0;
    int itemObjectId = 0;
    int itemCount = 0;
    int itemDurability = 0;
    bool isEquipped = false;
    std::optional<std::string> itemName;
    std::shared_ptr<ItemTemplate> itemInfo;

    static void xml(plat::XmlMap<StoredItem>& m) {
        m.element("itemTemplateId", &StoredItem::itemTemplateId);
        m.element("itemObjectId", &StoredItem::itemObjectId);
        m.element("itemCount", &StoredItem::itemCount);
        m.element("itemDurability", &StoredItem::itemDurability);
        m.element("isEquipped", &StoredItem::isEquipped);
        m.element("itemName", &StoredItem::itemName);
        m.element("itemInfo", &StoredItem::itemInfo);
    }
};

std::shared_ptr<ItemTemplate> definitionById(int id) {
    std::shared_ptr<ItemCollection> items = ParseObjects::instance().items();
    return items ? items->GetTemplate(id) : nullptr;
}

}  // namespace

// The name is resolved now, so the copy stores as its own a name that the source may only have had
// from its definition. The cached definition is not taken over; itemInfo looks it up when asked.
SavePlayerItems::SavePlayerItems(const SavePlayerItems& item, int count)
    : itemTemplateId(item.itemTemplateId),
      itemObjectId(0),
      itemCount(count),
      itemDurability(item.itemDurability),
      isEquipped(item.isEquipped),
      _itemName(item.itemName().value_or("")) {}

std::optional<std::string> SavePlayerItems::itemName() const {
    if (!_itemName.empty()) {
        return _itemName;
    }
    if (std::shared_ptr<ItemTemplate> definition = definitionById(itemTemplateId)) {
        return definition->itemName;
    }
    return std::nullopt;
}

std::shared_ptr<ItemTemplate> SavePlayerItems::itemInfo() const {
    // Only a found definition is kept. After a failed lookup the pointer stays null and the next
    // call tries again.
    if (!_itemInfo) {
        _itemInfo = definitionById(itemTemplateId);
    }
    return _itemInfo;
}

std::string SavePlayerItems::ToString() const {
    return " itemTemplateId " + std::to_string(itemTemplateId) + " itemObjectId " +
           std::to_string(itemObjectId) + " itemCount " + std::to_string(itemCount) + " itemDurability " +
           std::to_string(itemDurability) + " isEquipped " + (isEquipped ? "True" : "False");
}

void SavePlayerItems::writeXml(pugi::xml_node& node) const {
    StoredItem stored{itemTemplateId, itemObjectId, itemCount, itemDurability,
                      isEquipped,     itemName(),   itemInfo()};
    plat::XmlSerializer::writeNode(stored, node);
}

bool SavePlayerItems::readXml(const pugi::xml_node& node, std::string& error) {
    // The current values are the starting point. The name starts as nothing instead of itemName(),
    // so that a name merely looked up in the definition is not stored as the entry's own.
    StoredItem stored{itemTemplateId, itemObjectId, itemCount, itemDurability,
                      isEquipped,     std::nullopt, _itemInfo};
    if (!plat::XmlSerializer::readNode(node, stored, error)) {
        return false;
    }
    itemTemplateId = stored.itemTemplateId;
    itemObjectId = stored.itemObjectId;
    itemCount = stored.itemCount;
    itemDurability = stored.itemDurability;
    isEquipped = stored.isEquipped;
    // Without a name in the node, the stored one stays.
    _itemName = stored.itemName.value_or(_itemName);
    _itemInfo = stored.itemInfo;
    return true;
}
