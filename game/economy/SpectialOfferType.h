#pragma once

#include <string_view>
#include <utility>

#include "engine/core/Reflection.h"

// The offer a HUD shortcut opens the shop on.
enum class SpectialOfferType {
    Sapphire = 0,
    Gold = 1,
    Axe = 2,
    PickAxe = 3,
    Special = 4,
    Pterodactyl = 5,
    Kentrosaurus = 6,
    None = 8
};

template <>
struct eng::EnumNames<SpectialOfferType> {
    using T = SpectialOfferType;
    static constexpr std::pair<std::string_view, T> entries[] = {
        {"Sapphire", T::Sapphire},         {"Gold", T::Gold},       {"Axe", T::Axe},
        {"PickAxe", T::PickAxe},           {"Special", T::Special}, {"Pterodactyl", T::Pterodactyl},
        {"Kentrosaurus", T::Kentrosaurus}, {"None", T::None}};
};
