/*
 * Reads the shop catalogue and answers lookups on it. Loading hands a table of known names and a
 * callback to DesignDocument; entryFault checks each entry against those already accepted, and the
 * entry is then either appended to Templates or reported in errors and left out. Lookups are
 * linear scans that return shared pointers to the catalogue's own entries, not copies of them. The
 * item searches go through GetTemplatesType and so inherit its tab and debug filter.
 */
#include "game/economy/ShopCollection.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/animals/NPCCollection.h"
#include "game/core/BuildSettings.h"
#include "game/core/DesignDocument.h"
#include "game/core/MyDebug.h"
#include "game/core/ParseObjects.h"
#include "platform/text/Numbers.h"

namespace {

// Why an entry cannot be sold as written, or empty: a negative price would pay the buyer, an amount
// below one would take items (a money line of 0 pays nothing and is left to the grant), an unknown
// item or species could never arrive, a negative cool-down never ends, and a second entry of a name
// would hide behind the first.
std::string entryFault(const ShopCollection& collection, const ShopTemplate& entry) {
    // NaN compares false with everything and would pass the sign test, so isfinite has to catch it
    // along with infinity.
    if (entry.cost < 0 || !std::isfinite(entry.cost)) {
        return "has the price " + plat::formatFloat(entry.cost);
    }
    if (entry.time < 0 || !std::isfinite(entry.time)) {
        return "has the cool-down " + plat::formatFloat(entry.time);
    }
    // The collection holds just the entries accepted so far, so a name whose first entry was
    // skipped is still free for a later one.
    if (collection.GetTemplate(entry.name)) {
        return "is a second entry of that name";
    }
    for (const ShopTemplateActionsItems& line : entry.items) {
        if (line.amount < 1) {
            return "grants " + std::to_string(line.amount) + " of \"" + line.name + "\"";
        }
        // The item definition is required for ITEM entries alone, while the amount test above
        // applies to item lines of any entry type.
        if (entry.type == ShopItemType::ITEM && !line.itemInfo()) {
            return "grants \"" + line.name + "\", which no item defines";
        }
    }
    for (const ShopTemplateActionsMoney& line : entry.money) {
        if (line.amount < 0) {
            // The sign is turned for the message: an amount of -50 reads as "takes 50".
            return "takes " + std::to_string(-line.amount) + " " + eng::enumName(line.currency);
        }
    }
    const std::shared_ptr<NPCCollection> species = ParseObjects::instance().npcs();
    for (const ShopTemplateActionsPet& line : entry.pet) {
        // With a null creature collection the pet names go unchecked, rather than every entry with
        // a pet being refused. The check therefore needs the creatures loaded before the shop.
        if (species && !species->GetTemplateByName(line.name)) {
            return "grants the pet \"" + line.name + "\", which no creature defines";
        }
    }
    return {};
}

}  // namespace

namespace {

// The names the shop reader knows; each kind of line takes the attributes of its own fields.
const DesignNames kNames{{
    {"shop_templates", {}, {"shop_template"}},
    {"shop_template",
     {"category", "name", "type", "currency", "conduct", "time", "cost", "isIgnore", "ribbon"},
     {"properties", "add_item", "add_money", "add_pet", "add_special"}},
    {"properties", {"icon", "type_view", "name", "text", "description"}, {}},
    {"add_item", {"name", "int_number", "weight", "amount", "in_stock"}, {"Bonus"}},
    {"add_money", {"name", "int_number", "weight", "currency", "amount", "in_stock"}, {"Bonus"}},
    {"add_pet", {"name", "int_number", "weight", "color", "in_stock"}, {"Bonus"}},
    {"add_special", {"name", "int_number", "weight", "special", "is_active"}, {"Bonus"}},
}};

}  // namespace

std::shared_ptr<ShopCollection> ShopCollection::LoadFromTextAsset(const std::string& path) {
    return DesignDocument::LoadAsset<ShopCollection>(path);
}

std::shared_ptr<ShopCollection> ShopCollection::LoadFromText(std::string_view text, const std::string& source,
                                                             std::vector<std::string>& errors) {
    return DesignDocument::Read<ShopCollection>(
        text, source, kNames, errors, [&](ShopCollection& collection, const pugi::xml_node& root) {
            DesignDocument::ReadEntries<ShopTemplate>(
                root, "shop_template", errors, [&](ShopTemplate&& entry, const pugi::xml_node& node) {
                    // Must run before the entry is moved from below, since both the check and the
                    // message read its fields.
                    const std::string fault = entryFault(collection, entry);
                    if (!fault.empty()) {
                        errors.push_back(DesignDocument::Where(node) + "shop entry \"" + entry.name + "\" " +
                                         fault + "; skipped");
                        // Leaves the callback for this entry alone; what was accepted before it
                        // stays in the collection.
                        return;
                    }
                    // Appended at once, so that entryFault finds this name when a later entry
                    // repeats it.
                    collection.Templates.push_back(std::make_shared<ShopTemplate>(std::move(entry)));
                });
        });
}

std::vector<std::shared_ptr<ShopTemplate>> ShopCollection::GetTemplatesType(ShopItemType type) const {
    std::vector<std::shared_ptr<ShopTemplate>> kept;
    for (const auto& entry : Templates) {
        if (entry->type == type && (!entry->isIgnore || BuildSettings::isDebug())) {
            kept.push_back(entry);
        }
    }
    return kept;
}

std::vector<std::shared_ptr<ShopTemplate>> ShopCollection::GetTemplatesType(ShopItemType type,
                                                                            ShopCategory category) const {
    std::vector<std::shared_ptr<ShopTemplate>> kept = GetTemplatesType(type);
    // The list is this call's own, so erasing from it drops pointers and leaves Templates
    // untouched.
    std::erase_if(kept,
                  [&](const std::shared_ptr<ShopTemplate>& entry) { return entry->Category != category; });
    return kept;
}

std::vector<std::shared_ptr<ShopTemplate>> ShopCollection::GetTemplatesFrom(Currency currency) const {
    std::vector<std::shared_ptr<ShopTemplate>> kept;
    for (const auto& entry : Templates) {
        if (entry->currency == currency) {
            kept.push_back(entry);
        }
    }
    return kept;
}

// Returns null when no entry has the name; entryFault relies on that while the collection is still
// being filled.
std::shared_ptr<ShopTemplate> ShopCollection::GetTemplate(const std::string& name) const {
    for (const auto& entry : Templates) {
        if (entry->name == name) {
            return entry;
        }
    }
    return nullptr;
}

std::shared_ptr<ShopTemplate> ShopCollection::GetTemplateWithItem(const std::string& itemName) const {
    // The loop keeps the temporary list alive, and the return copies the shared pointer out of it.
    // Because of the filter, an item sold only by an ignored entry is not found outside debug
    // builds.
    for (const auto& entry : GetTemplatesType(ShopItemType::ITEM)) {
        if (std::any_of(entry->items.begin(), entry->items.end(),
                        [&](const ShopTemplateActionsItems& line) { return line.name == itemName; })) {
            return entry;
        }
    }
    return nullptr;
}

std::shared_ptr<ShopTemplate> ShopCollection::GetTemplateWithItemCount(const std::string& itemName,
                                                                       int /*count*/) const {
    return GetTemplateWithItem(itemName);
}

// Follows the same filter, so it can be false for an item whose ignored entry GetTemplate would
// still find by the entry's name.
bool ShopCollection::HasItem(const std::string& itemName) const {
    return GetTemplateWithItem(itemName) != nullptr;
}

void ShopCollection::PrintArray() const {
    MyDebug::Log("ShopCollection Count:" + std::to_string(Templates.size()));
    // Walks Templates directly, so ignored entries are printed in any build.
    for (const auto& entry : Templates) {
        MyDebug::Log(" name " + entry->name + " type " + eng::enumName(entry->type) + " cost " +
                     plat::formatFloat(entry->cost) + " icon " + entry->properties.icon);
    }
}
