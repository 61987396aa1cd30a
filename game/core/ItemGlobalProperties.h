#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Reflection.h"
#include "game/core/WeaponType.h"

namespace plat {
template <class R>
class XmlMap;
template <class E>
struct XmlTypeName;
}  // namespace plat

// Which global item type list: the types worn as armour, and the weapons.
enum class ItemGlobalPropertiesListType { armor = 0, weapon = 1 };

template <>
struct eng::EnumNames<ItemGlobalPropertiesListType> {
    static constexpr std::pair<std::string_view, ItemGlobalPropertiesListType> entries[] = {
        {"armor", ItemGlobalPropertiesListType::armor}, {"weapon", ItemGlobalPropertiesListType::weapon}};
};

template <>
struct plat::XmlTypeName<ItemGlobalPropertiesListType> {
    static constexpr const char* value = "ItemGlobalPropertiesListType";
};

// One global list (element "type_list"): comma-separated item types and the list's factor.
class ItemGlobalPropertiesList {
public:
    ItemGlobalPropertiesListType id = ItemGlobalPropertiesListType::armor;
    std::string type;
    float k = 0;

    static void xml(plat::XmlMap<ItemGlobalPropertiesList>& m);

    // `type` parsed on the first call and kept.
    const std::vector<WeaponType>& types() const;

private:
    mutable std::optional<std::vector<WeaponType>> types_;
};

// The global item type lists (element "properties" of the item document).
class ItemGlobalProperties {
public:
    std::vector<ItemGlobalPropertiesList> list;

    static void xml(plat::XmlMap<ItemGlobalProperties>& m);

    // Whether the first list with that id names the type; false when no list has the id.
    bool ContainsInList(ItemGlobalPropertiesListType id, WeaponType type) const;
    // `k` of the first list with that id; 0 when none.
    float GetK(ItemGlobalPropertiesListType id) const;

private:
    const ItemGlobalPropertiesList* find(ItemGlobalPropertiesListType id) const;
};
