/*
 * Maps item definitions to their XML form, works out durability and builds the texts shown for an
 * item. Target lists are kept as raw text and split on demand into weapon types and item names,
 * both by the same test. Durability is scaled by a factor that depends on the global type lists
 * and the default values; the texts undo that scaling. GetInfoLocalization joins the other texts,
 * which look up their words through Localization.
 */
#include "game/core/ItemTemplate.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "game/core/DefaultCollection.h"
#include "game/core/ItemCollection.h"
#include "game/core/Localization.h"
#include "game/core/MyLoad.h"
#include "game/core/ParseObjects.h"
#include "platform/text/Numbers.h"
#include "platform/xml/XmlSerializer.h"

namespace {

// Cuts spaces and tabs only. The result is a view into the caller's text and lives no longer than
// that.
std::string_view trimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

std::optional<WeaponType> readWeaponType(std::string_view entry) {
    entry = trimBlanks(entry);
    for (const auto& [name, value] : eng::EnumNames<WeaponType>::entries) {
        if (entry == name) {
            return value;
        }
    }
    int number = 0;
    auto [end, ec] = std::from_chars(entry.data(), entry.data() + entry.size(), number);
    // The whole entry must be the number: "2x" stops before its end and so counts as an item name.
    if (entry.empty() || ec != std::errc() || end != entry.data() + entry.size()) {
        return std::nullopt;
    }
    // A number names a type only when it is one of the defined values.
    for (const auto& [name, value] : eng::EnumNames<WeaponType>::entries) {
        if (static_cast<int>(value) == number) {
            return value;
        }
    }
    return std::nullopt;
}

// Empty pieces are passed on too: "a,,b" gives "a", "" and "b", and an empty text gives one empty
// entry.
template <class Fn>
void forEachEntry(std::string_view text, Fn&& fn) {
    std::size_t start = 0;
    while (true) {
        std::size_t comma = text.find(',', start);
        fn(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) {
            return;
        }
        start = comma + 1;
    }
}

// Truncates toward zero; a value that no int holds (an infinite factor, NaN) gives 0 rather than
// undefined behaviour.
int truncateToInt(double value) {
    // Each bound lies one past the int range, so 2147483647.5 still passes and truncates to
    // 2147483647. A double holds both bounds exactly.
    if (!std::isfinite(value) || value >= static_cast<double>(std::numeric_limits<int>::max()) + 1.0 ||
        value <= static_cast<double>(std::numeric_limits<int>::min()) - 1.0) {
        return 0;
    }
    return static_cast<int>(value);
}

std::string statKey(StatEnum stat) {
    return "#Stat_" + eng::enumName(stat);
}

// Values of 0 or below are left out of the texts, and so are range and speed whatever their value.
bool showsInfo(StatEnum stat, float value) {
    return value > 0 && stat != StatEnum::RANGE && stat != StatEnum::SPEED;
}

}  // namespace

void ItemProperties::xml(plat::XmlMap<ItemProperties>& m) {
    // The attribute and the field are spelled differently; the item reader's name table lists the
    // attribute's spelling.
    m.attribute("is_for_building", &ItemProperties::is_for_build);
    m.attribute("is_for_use", &ItemProperties::is_for_use);
    m.attribute("despawn_time", &ItemProperties::despawn_time);
}

void ItemStat::xml(plat::XmlMap<ItemStat>& m) {
    m.attribute("name", &ItemStat::name);
    m.attribute("value", &ItemStat::value);
}

void ItemStatModify::xml(plat::XmlMap<ItemStatModify>& m) {
    m.attribute("name", &ItemStatModify::name);
    m.attribute("value", &ItemStatModify::value);
    // The "type" attribute holds the targets, item names included, not a single type.
    m.attribute("type", &ItemStatModify::modify);
}

void ItemActions::xml(plat::XmlMap<ItemActions>& m) {
    m.attribute("stat", &ItemActions::stat);
    m.attribute("value", &ItemActions::value);
}

std::vector<WeaponType> ItemStatModify::PaseToWeaponTypeList(std::string_view text) {
    std::vector<WeaponType> types;
    forEachEntry(text, [&](std::string_view entry) {
        if (auto t = readWeaponType(entry)) {
            types.push_back(*t);
        }
    });
    return types;
}

// The counterpart of PaseToWeaponTypeList: an entry lands in one of the two lists, not both. An
// empty entry is no type, so it comes out here as an empty name.
std::vector<std::string> ItemStatModify::PaseToStringList(std::string_view text) {
    std::vector<std::string> names;
    forEachEntry(text, [&](std::string_view entry) {
        if (!readWeaponType(entry)) {
            names.emplace_back(trimBlanks(entry));
        }
    });
    return names;
}

// A list that holds only item names matches no type here, so a caller must also ask CanModifyItem
// to cover both kinds of target. The text is parsed again on each call.
bool ItemStatModify::CanModifyType(WeaponType itemType) const {
    if (modify.empty()) {
        return true;
    }
    auto types = PaseToWeaponTypeList(modify);
    return std::find(types.begin(), types.end(), itemType) != types.end();
}

bool ItemStatModify::CanModifyItem(const std::string& itemName) const {
    if (modify.empty()) {
        return true;
    }
    auto names = PaseToStringList(modify);
    return std::find(names.begin(), names.end(), itemName) != names.end();
}

void ItemTemplate::xml(plat::XmlMap<ItemTemplate>& m) {
    m.attribute("item_id", &ItemTemplate::itemId);
    m.attribute("name", &ItemTemplate::itemName);
    m.attribute("slot", &ItemTemplate::slot);
    m.attribute("type", &ItemTemplate::type);
    m.attribute("remove_type", &ItemTemplate::remove_type);
    m.attribute("max_stack", &ItemTemplate::max_stack);
    m.attribute("durability", &ItemTemplate::m_durability);
    m.element("properties", &ItemTemplate::properties);
    // "stats" and "extra" both hold elements called "stat"; the wrapper decides which of the two
    // structs reads them.
    m.wrappedList("stats", &ItemTemplate::stats, "stat");
    m.wrappedList("extra", &ItemTemplate::stats_modify, "stat");
    m.wrappedList("actions", &ItemTemplate::actions, "heal");
}

// Built on the first call, so it is ready whichever static initialiser runs first. Callers share
// this one map and fill it through the reference.
std::map<ItemInventoryType, std::vector<WeaponType>>& ItemTemplate::ItemInventoryCategory() {
    static std::map<ItemInventoryType, std::vector<WeaponType>> categories;
    return categories;
}

namespace {
// The inventory window fills the map again in every test that opens it.
[[maybe_unused]] const bool resetRegistered =
    (eng::Engine::addResetHook([] { ItemTemplate::ItemInventoryCategory().clear(); }), true);
}  // namespace

// The global lists only decide whether the item counts as armour or weapon. The factor itself
// comes from the default values, not from the `k` of the list.
float ItemTemplate::durabilityMultiK() const {
    auto& registry = ParseObjects::instance();
    auto items = registry.items();
    if (!items) {
        return 1;
    }
    const bool armor = items->Properties.ContainsInList(ItemGlobalPropertiesListType::armor, type);
    const bool weapon =
        !armor && items->Properties.ContainsInList(ItemGlobalPropertiesListType::weapon, type);
    if (!armor && !weapon) {
        return 1;
    }
    auto defaults = registry.defaultValue();
    if (!defaults) {
        return 1;
    }
    return armor ? defaults->ArmorK : defaults->WeaponK;
}

int ItemTemplate::durability() const {
    // The fraction is dropped: a base of 25 with a factor of 1.5 gives 37.5, so a new stack starts
    // with 37.
    return truncateToInt(static_cast<double>(static_cast<float>(m_durability) * durabilityMultiK()));
}

float ItemTemplate::getStatValue(StatEnum stat) const {
    for (const ItemStat& s : stats) {
        if (s.name == stat) {
            return s.value;
        }
    }
    return 0;
}

std::shared_ptr<eng::Sprite> ItemTemplate::GetIcon() {
    if (!iconLoaded_) {
        // The flag rather than the pointer marks the attempt, so an icon that came back null is
        // not requested again on each call.
        iconLoaded_ = true;
        icon_ = MyLoad::GetIcon(itemName, false);
    }
    return icon_;
}

std::string ItemTemplate::ValueText(float value) {
    // 1 itself still counts as a share: 0.25 gives "25%" and 1 gives "100%", while 2 is shown as
    // it is. Values below 0 would turn into percentages too, but the callers here filter them out
    // with showsInfo.
    if (value <= 1) {
        return plat::formatFloat(value * 100) + "%";
    }
    return plat::formatFloat(value);
}

std::string ItemTemplate::GetNameLocalization() const {
    // An item named "Axe" is looked up as "#GameIconAxeInfo", its description as
    // "#GameIconAxeInfo2". A key without a text comes back unchanged and is shown as it is.
    return Localization::GetText("#GameIcon" + itemName + "Info");
}

std::string ItemTemplate::GetDescriptionLocalization() const {
    return Localization::GetText("#GameIcon" + itemName + "Info2");
}

std::string ItemTemplate::GetActionsLocalization() const {
    std::string text;
    for (const ItemActions& a : actions) {
        if (a.value > 0) {
            text += Localization::GetText(statKey(a.stat)) + " +" + std::to_string(a.value) + "\n";
        }
    }
    return text;
}

std::string ItemTemplate::GetStatsLocalization() const {
    std::string text;
    for (const ItemStat& s : stats) {
        if (showsInfo(s.name, s.value)) {
            text += Localization::GetText(statKey(s.name)) + " " + ValueText(s.value) + "\n";
        }
    }
    // The extra stats are already included, so a caller that also adds GetExtraLocalization would
    // show them twice.
    return text + GetExtraLocalization();
}

std::string ItemTemplate::GetExtraLocalization() const {
    std::string text;
    for (const ItemStatModify& m : stats_modify) {
        if (!showsInfo(m.name, m.value)) {
            continue;
        }
        text += Localization::GetText(statKey(m.name)) + " " + ValueText(m.value);
        if (!m.modify.empty()) {
            // Types are listed before item names, whatever their order in the document. A stat
            // without targets gets no brackets at all.
            std::vector<std::string> targets;
            for (WeaponType t : ItemStatModify::PaseToWeaponTypeList(m.modify)) {
                targets.push_back(Localization::GetText("#ItemType_" + eng::enumName(t)));
            }
            for (const std::string& name : ItemStatModify::PaseToStringList(m.modify)) {
                targets.push_back(Localization::GetText("#GameIcon" + name + "Info"));
            }
            std::string joined;
            for (std::size_t i = 0; i < targets.size(); ++i) {
                joined += (i ? ", " : "") + targets[i];
            }
            text += " (" + joined + ")";
        }
        text += "\n";
    }
    return text;
}

std::string ItemTemplate::GetDurabilityLocalization() const {
    // A base of 0 or below means there is no durability to count: an item that can be worn says so
    // in words, others get no line.
    if (m_durability <= 0) {
        return is_for_equip() ? Localization::GetText("#GameDurabilityNotDestroy") : std::string();
    }
    return Localization::GetText("#GameDurability") + " " + std::to_string(m_durability);
}

std::string ItemTemplate::GetDurabilityLocalization(int stackDurability) const {
    if (m_durability <= 0) {
        return GetDurabilityLocalization();
    }
    // A factor of 0 (a tuning value missing from its document) would divide by zero: the stack's own
    // value is shown instead.
    const float k = durabilityMultiK();
    // Undoes the scaling so that both numbers are on the base's scale: with a base of 50 and a
    // factor of 1.5, a stack at 60 shows 40/50.
    const int shown = k == 0 ? stackDurability : truncateToInt(static_cast<double>(stackDurability / k));
    return Localization::GetText("#GameDurability") + " " + std::to_string(shown) + "/" +
           std::to_string(m_durability);
}

std::string ItemTemplate::GetInfoLocalization() const {
    std::string text = GetDescriptionLocalization() + "\n" + GetActionsLocalization() +
                       GetStatsLocalization() + GetDurabilityLocalization();
    // The parts end their own lines and may be empty, which leaves stray line breaks at either
    // end; they are trimmed here.
    const char* blanks = " \t\r\n";
    std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) {
        return {};
    }
    std::size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}
