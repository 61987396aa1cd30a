/*
 * Turns a good's name into a filled popup. Show tries the item, creature and currency lookups in
 * turn, and the first that answers supplies a RewardItemInfoData, which SetInfo writes into the
 * popup before making it visible. The lookups are static and read shared game data, so they work
 * without a popup. Hide only deactivates the object and leaves its contents in place.
 */
#include "game/economy/RewardItemInfo.h"

#include <charconv>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/animals/NPCCollection.h"
#include "game/animals/NPCTemplate.h"
#include "game/core/Balance.h"
#include "game/core/Currency.h"
#include "game/core/ItemCollection.h"
#include "game/core/ItemTemplate.h"
#include "game/core/MyLoad.h"
#include "game/core/ParseObjects.h"

ENGINE_REGISTER_COMPONENT(RewardItemInfo, eng::Component)

namespace {

// Member names are compared exactly, case included; a name that matches none is then tried as a
// member's number.
std::optional<Currency> currencyNamed(const std::string& name) {
    for (const auto& [member, value] : eng::EnumNames<Currency>::entries) {
        if (name == member) {
            return value;
        }
    }
    int number = 0;
    const char* end = name.data() + name.size();
    // The parse must use up the whole name, so "2x" is refused. An empty name needs its own test:
    // from_chars would stop at once at the end, and the 0 in number would stand.
    if (name.empty() || std::from_chars(name.data(), end, number).ptr != end) {
        return std::nullopt;
    }
    for (const auto& entry : eng::EnumNames<Currency>::entries) {
        if (static_cast<int>(entry.second) == number) {
            return entry.second;
        }
    }
    return std::nullopt;
}

}  // namespace

void RewardItemInfo::reflect(eng::Reflector& r) {
    r.field("imgIcon", &RewardItemInfo::imgIcon)
        .field("textItemName", &RewardItemInfo::textItemName)
        .field("textItemDescr", &RewardItemInfo::textItemDescr)
        .field("textItemCount", &RewardItemInfo::textItemCount)
        .method("Hide", &RewardItemInfo::Hide);
}

void RewardItemInfo::Show(const std::string& itemName, int itemCount) {
    std::optional<RewardItemInfoData> data = IsItem(itemName);
    if (!data) {
        data = IsNPC(itemName);
    }
    if (!data) {
        data = IsCurrency(itemName);
    }
    if (!data) {
        eng::Log::error(itemName + " is not Item, NPC, Currency");
        return;
    }
    SetInfo(*data, itemCount);
}

void RewardItemInfo::Hide() {
    gameObject()->SetActive(false);
}

void RewardItemInfo::SetInfo(const RewardItemInfoData& data, int count) {
    if (eng::Text* text = textItemCount.get()) {
        text->setText(std::to_string(count));
    }
    if (eng::Text* text = textItemName.get()) {
        text->setText(data.name);
    }
    if (eng::Text* text = textItemDescr.get()) {
        // Written even when empty, as for a creature, so that the description of the good shown
        // before does not stay.
        text->setText(data.description);
    }
    if (eng::Image* image = imgIcon.get()) {
        image->setSprite(data.icon);
    }
    gameObject()->SetActive(true);
}

std::optional<RewardItemInfo::RewardItemInfoData> RewardItemInfo::IsItem(const std::string& name) {
    const std::shared_ptr<ItemCollection> items = ParseObjects::instance().items();
    // A missing collection counts as an unknown name, so Show goes on to the next lookup.
    const std::shared_ptr<ItemTemplate> item = items ? items->GetTemplate(name) : nullptr;
    if (!item) {
        return std::nullopt;
    }
    return RewardItemInfoData{item->GetNameLocalization(), item->GetInfoLocalization(), item->GetIcon()};
}

std::optional<RewardItemInfo::RewardItemInfoData> RewardItemInfo::IsNPC(const std::string& name) {
    const std::shared_ptr<NPCCollection> npcs = ParseObjects::instance().npcs();
    const std::shared_ptr<NPCTemplate> npc = npcs ? npcs->GetTemplateByName(name) : nullptr;
    if (!npc) {
        return std::nullopt;
    }
    return RewardItemInfoData{npc->GetNameLocalization(), std::string(), npc->GetIcon()};
}

std::optional<RewardItemInfo::RewardItemInfoData> RewardItemInfo::IsCurrency(const std::string& name) {
    const std::optional<Currency> currency = currencyNamed(name);
    if (!currency) {
        return std::nullopt;
    }
    return RewardItemInfoData{Balance::GetNameLocalization(*currency), Balance::GetDescriptionLocalization(*currency),
                              MyLoad::GetIcon(*currency)};
}
