#include "game/player/PlayerItemsTemplate.h"

#include "game/core/ItemCollection.h"
#include "game/core/ParseObjects.h"
#include "game/persistence/SavePlayerItems.h"

PlayerItemsTemplate::PlayerItemsTemplate(int itemObjectId, int itemTemplateId, int itemCount)
    : itemObjectId(itemObjectId), itemCount(itemCount) {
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
    return std::make_shared<PlayerItemsTemplate>(*this);
}

std::shared_ptr<SavePlayerItems> PlayerItemsTemplate::ItemFoSave() const {
    auto record = std::make_shared<SavePlayerItems>();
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
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

int PlayerItemsTemplate::CompareTo(const PlayerItemsTemplate& other) const {
    if (isEquipped == other.isEquipped) {
        return 0;
    }
    return isEquipped ? -1 : 1;
}
