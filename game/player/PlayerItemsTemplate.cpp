/*
 * Builds, copies, describes and stores a single inventory stack. The constructor turns an item id
 * into a shared definition, or remembers the bare id when there is none, and the XML writer and
 * reader carry that fallback on, so a stack outlasts a save and load while its definition is
 * absent. itemInfo can therefore be null at any time after construction, and code that reads
 * through it has to test it first.
 */
#include "game/player/PlayerItemsTemplate.h"

#include "game/core/ItemCollection.h"
#include "game/core/ParseObjects.h"
#include "game/persistence/SavePlayerItems.h"

namespace {

// The stored form of a stack, in both directions.
struct StoredStack {
    // writeXml and readXml fill this struct by position, so the fields must stay in the order of
    // those initialisers. The first three are all int, and swapping two of them would still
    // compile.
    int itemObjectId = 0;
    int itemCount = 0;
    int itemDurability = 0;
    bool isEquipped = false;
    std::shared_ptr<ItemTemplate> itemInfo;

    static void xml(plat::XmlMap<StoredStack>& m) {
        m.attribute("id", &StoredStack::itemObjectId);
        m.attribute("count", &StoredStack::itemCount);
        m.attribute("durability", &StoredStack::itemDurability);
        m.attribute("equipped", &StoredStack::isEquipped);
        m.element("item_template", &StoredStack::itemInfo);
    }
};

// Only the item id of a definition that did not load.
struct MissingDefinition {
    int itemId = 0;

    static void xml(plat::XmlMap<MissingDefinition>& m) {
        m.attribute("item_id", &MissingDefinition::itemId);
    }
};

}  // namespace

PlayerItemsTemplate::PlayerItemsTemplate(int itemObjectId, int itemTemplateId, int itemCount)
    : itemObjectId(itemObjectId), itemCount(itemCount) {
    // With no collection itemInfo stays null, just as when the lookup yields null; the branch
    // below treats both alike.
    if (std::shared_ptr<ItemCollection> items = ParseObjects::instance().items()) {
        itemInfo = items->GetTemplate(itemTemplateId);
    }
    if (itemInfo) {
        itemDurability = itemInfo->durability();
    } else {
        missingTemplateId_ = itemTemplateId;
    }
}

void PlayerItemsTemplate::UpdateItem(int count, int durability, bool equipped) {
    itemCount = count;
    itemDurability = durability;
    isEquipped = equipped;
}

ItemStack PlayerItemsTemplate::Clone() const {
    // The copy constructor also takes missingTemplateId_ along, so a copy of a stack without
    // definition still knows its item id.
    return std::make_shared<PlayerItemsTemplate>(*this);
}

std::shared_ptr<SavePlayerItems> PlayerItemsTemplate::ItemFoSave() const {
    auto record = std::make_shared<SavePlayerItems>();
    // Asked through ItemTemplateId() rather than itemInfo, so a stack without definition still
    // gives its remembered id.
    record->itemTemplateId = ItemTemplateId();
    record->itemObjectId = itemObjectId;
    record->itemCount = itemCount;
    record->itemDurability = itemDurability;
    record->isEquipped = false;
    return record;
}

std::string PlayerItemsTemplate::ToString() const {
    const std::string info =
        itemInfo ? itemInfo->itemName + " (" + std::to_string(itemInfo->itemId) + ")" : std::string("null");
    return "\n itemInfo: " + info + "\n itemObjectId: " + std::to_string(itemObjectId) +
           "\n itemCount: " + std::to_string(itemCount) +
           "\n itemDurability: " + std::to_string(itemDurability) +
           "\n isEquipped: " + (isEquipped ? "True" : "False");
}

std::string PlayerItemsTemplate::GetDurabilityLocalization() const {
    return itemInfo ? itemInfo->GetDurabilityLocalization(itemDurability) : std::string();
}

std::string PlayerItemsTemplate::GetInfoLocalization() const {
    if (!itemInfo) {
        return {};
    }
    const std::string text = itemInfo->GetDescriptionLocalization() + "\n" +
                             itemInfo->GetActionsLocalization() + itemInfo->GetStatsLocalization() +
                             GetDurabilityLocalization();
    const char* blanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) {
        return {};
    }
    // Since a non-blank character was found, the backward search finds one too. For a line break,
    // "A B" and another line break, first is 1 and the last is 3, which gives a length of 3.
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

int PlayerItemsTemplate::CompareTo(const PlayerItemsTemplate& other) const {
    if (isEquipped == other.isEquipped) {
        return 0;
    }
    // Negative puts this stack first. Stacks of equal state gave 0 above, so only a stable sort
    // keeps their bag order.
    return isEquipped ? -1 : 1;
}

void PlayerItemsTemplate::writeXml(pugi::xml_node& node) const {
    plat::XmlSerializer::writeNode(StoredStack{itemObjectId, itemCount, itemDurability, isEquipped, itemInfo},
                                   node);
    // Id 0 means that no id was remembered, so a default-built stack adds no bare element here.
    if (!itemInfo && missingTemplateId_ != 0) {
        plat::XmlSerializer::writeNode(MissingDefinition{missingTemplateId_},
                                       node.append_child("item_template"));
    }
}

bool PlayerItemsTemplate::readXml(const pugi::xml_node& node, std::string& error) {
    // The node is read into a local copy, so a failed read assigns none of this stack's members.
    StoredStack stored{itemObjectId, itemCount, itemDurability, isEquipped, itemInfo};
    if (!plat::XmlSerializer::readNode(node, stored, error)) {
        return false;
    }
    itemObjectId = stored.itemObjectId;
    itemCount = stored.itemCount;
    itemDurability = stored.itemDurability;
    isEquipped = stored.isEquipped;
    itemInfo = stored.itemInfo;
    missingTemplateId_ = 0;
    // A bare id is no definition: the stack waits for the real one, by that id.
    if (itemInfo && itemInfo->itemName.empty()) {
        // The id must be taken before the next line lets go of the object that holds it.
        missingTemplateId_ = itemInfo->itemId;
        itemInfo = nullptr;
    }
    return true;
}
