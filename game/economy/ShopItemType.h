#pragma once

#include <string_view>
#include <utility>

#include "engine/core/Reflection.h"

// The shop tab an entry is listed on; GOLD and SAPPHIRE are the bank pages.
enum class ShopItemType { GOLD = 0, SAPPHIRE = 1, ITEM = 2, SPECIAL = 3 };

template <>
struct eng::EnumNames<ShopItemType> {
    static constexpr std::pair<std::string_view, ShopItemType> entries[] = {
        {"GOLD", ShopItemType::GOLD},
        {"SAPPHIRE", ShopItemType::SAPPHIRE},
        {"ITEM", ShopItemType::ITEM},
        {"SPECIAL", ShopItemType::SPECIAL},
    };
};
