/*
 * Defines the filter pages of the inventory window and gives each a text name through
 * eng::EnumNames.
 */
#pragma once

#include <string_view>
#include <utility>

#include "engine/core/Reflection.h"

// The inventory window's filter pages.
enum class ItemInventoryType { All = 0, Weapon = 1, Armor = 2, Building = 3, Other = 4 };

template <>
struct eng::EnumNames<ItemInventoryType> {
    using T = ItemInventoryType;
    // Written out by hand: a page added to the enum needs its own entry here to have a name.
    static constexpr std::pair<std::string_view, T> entries[] = {{"All", T::All},
                                                                 {"Weapon", T::Weapon},
                                                                 {"Armor", T::Armor},
                                                                 {"Building", T::Building},
                                                                 {"Other", T::Other}};
};
