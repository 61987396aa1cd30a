/*
 * Reads the global item type lists and answers whether a type is in one of them and what its
 * factor is. Both questions go through find, so of two lists with the same id only the first
 * counts. A list's text is parsed at the first membership question, not while reading.
 */
#include "game/core/ItemGlobalProperties.h"

#include <algorithm>

#include "game/core/ItemTemplate.h"
#include "platform/xml/XmlSerializer.h"

void ItemGlobalPropertiesList::xml(plat::XmlMap<ItemGlobalPropertiesList>& m) {
    m.attribute("id", &ItemGlobalPropertiesList::id);
    m.attribute("type", &ItemGlobalPropertiesList::type);
    m.attribute("k", &ItemGlobalPropertiesList::k);
}

const std::vector<WeaponType>& ItemGlobalPropertiesList::types() const {
    if (!types_) {
        // Not refreshed afterwards: a later change to `type` goes unnoticed. Entries that are no
        // weapon type are dropped.
        types_ = ItemStatModify::PaseToWeaponTypeList(type);
    }
    return *types_;
}

void ItemGlobalProperties::xml(plat::XmlMap<ItemGlobalProperties>& m) {
    m.flatList("type_list", &ItemGlobalProperties::list);
}

const ItemGlobalPropertiesList* ItemGlobalProperties::find(ItemGlobalPropertiesListType id) const {
    auto it = std::find_if(list.begin(), list.end(), [id](const auto& l) { return l.id == id; });
    return it == list.end() ? nullptr : &*it;
}

bool ItemGlobalProperties::ContainsInList(ItemGlobalPropertiesListType id, WeaponType type) const {
    const ItemGlobalPropertiesList* l = find(id);
    if (!l) {
        return false;
    }
    const auto& types = l->types();
    return std::find(types.begin(), types.end(), type) != types.end();
}

float ItemGlobalProperties::GetK(ItemGlobalPropertiesListType id) const {
    const ItemGlobalPropertiesList* l = find(id);
    return l ? l->k : 0.0f;
}
