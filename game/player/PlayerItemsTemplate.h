#pragma once

#include <memory>
#include <string>

#include "game/core/ItemTemplate.h"
#include "platform/xml/XmlSerializer.h"

class PlayerItemsTemplate;
class SavePlayerItems;

// The inventory hands stacks around by shared reference: windows and events hold the same object.
using ItemStack = std::shared_ptr<PlayerItemsTemplate>;

// One inventory stack: an item definition, a count, a durability and an equipped flag. The bag's rules
// (capacity, stack limits, object ids) belong to the player model, not here.
class PlayerItemsTemplate {
public:
    std::shared_ptr<ItemTemplate> itemInfo;  // shared with the item collection; null without a definition
    int itemObjectId = 0;
    int itemCount = 0;
    int itemDurability = 0;
    bool isEquipped = false;

    // An empty stack, for the XML reader and for save copies.
    PlayerItemsTemplate() = default;
    // Not equipped; the definition comes from the registry's items, and with it the starting durability.
    // Without a definition the stack keeps a null itemInfo and durability 0.
    PlayerItemsTemplate(int itemObjectId, int itemTemplateId, int itemCount);
    virtual ~PlayerItemsTemplate() = default;

    // Plain setters: they raise nothing (the collection's updates do).
    void UpdateItem(int itemCount, int itemDurability, bool isEquipped);
    void UpdateItemCount(int n) { itemCount = n; }
    void UpdateItemDurability(int n) { itemDurability = n; }
    void UpdateItemEquipped(bool b) { isEquipped = b; }

    // Same field values, same definition object.
    ItemStack Clone() const;
    // The loot/chest record of this stack; never carries the equipped flag.
    std::shared_ptr<SavePlayerItems> ItemFoSave() const;
    virtual std::string ToString() const;
    std::string GetDurabilityLocalization() const;
    // The inventory window's info box text.
    std::string GetInfoLocalization() const;
    // Equipped stacks sort first; stacks of the same equipped state compare equal.
    int CompareTo(const PlayerItemsTemplate& other) const;

    // The definition's item id; for a stack whose definition is missing, the id it was built with, so that
    // records made from it still name the item.
    int ItemTemplateId() const { return itemInfo ? itemInfo->itemId : missingTemplateId_; }

    static constexpr const char* xmlType = "item";
    // Attributes "id", "count", "durability", "equipped" and the child "item_template" with the whole
    // definition. A stack whose definition did not load writes a bare <item_template item_id="N"/>, so
    // that the stack comes back once its definition does; read back, it is such a stack again.
    void writeXml(pugi::xml_node& node) const;
    bool readXml(const pugi::xml_node& node, std::string& error);

private:
    int missingTemplateId_ = 0;
};
