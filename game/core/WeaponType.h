/*
 * Gives item types fixed numeric values and makes them nameable as text through two template
 * specialisations, one for the engine's reflection and one for the platform's XML code. The enum
 * runs from 0 to 21 without gaps, the first specialisation pairs every value with its own
 * spelling, and the second names the enum type as a whole. Nothing here checks the three against
 * each other, so they have to be changed together.
 */
#pragma once

#include <string_view>
#include <utility>

#include "engine/core/Reflection.h"

// The item type of a definition.
enum class WeaponType {
    // With every number written out, moving or inserting a line leaves the values of the other
    // enumerators alone.
    None = 0,
    Hand = 1,
    Axe = 2,
    Pickaxe = 3,
    Bow = 4,
    Lance = 5,
    Sword = 6,
    Club = 7,
    Ammunition = 8,
    Special = 9,
    Helmet = 10,
    Coat = 11,
    Pants = 12,
    Shoes = 13,
    Decor = 14,
    BuildingsOther = 15,
    BuildingsWood = 16,
    BuildingsStone = 17,
    BuildingsInterior = 18,
    Resource = 19,
    Food = 20,
    Egg = 21
};

template <>
struct eng::EnumNames<WeaponType> {
    using W = WeaponType;
    // Holds one entry for each of the 22 enumerators. An enumerator added without an entry still
    // compiles, but has no name in this table.
    static constexpr std::pair<std::string_view, W> entries[] = {{"None", W::None},
                                                                 {"Hand", W::Hand},
                                                                 {"Axe", W::Axe},
                                                                 {"Pickaxe", W::Pickaxe},
                                                                 {"Bow", W::Bow},
                                                                 {"Lance", W::Lance},
                                                                 {"Sword", W::Sword},
                                                                 {"Club", W::Club},
                                                                 {"Ammunition", W::Ammunition},
                                                                 {"Special", W::Special},
                                                                 {"Helmet", W::Helmet},
                                                                 {"Coat", W::Coat},
                                                                 {"Pants", W::Pants},
                                                                 {"Shoes", W::Shoes},
                                                                 {"Decor", W::Decor},
                                                                 {"BuildingsOther", W::BuildingsOther},
                                                                 {"BuildingsWood", W::BuildingsWood},
                                                                 {"BuildingsStone", W::BuildingsStone},
                                                                 {"BuildingsInterior", W::BuildingsInterior},
                                                                 {"Resource", W::Resource},
                                                                 {"Food", W::Food},
                                                                 {"Egg", W::Egg}};
};

namespace plat {
// A template may be declared repeatedly, so this is enough to specialise it below without
// including its definition.
template <class E>
struct XmlTypeName;
}  // namespace plat

template <>
struct plat::XmlTypeName<WeaponType> {
    static constexpr const char* value = "WeaponType";
};
