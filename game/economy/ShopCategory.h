#pragma once

#include <string_view>
#include <utility>

#include "engine/core/Reflection.h"

// The item tab's five sections, then the two bank pages (which category-wide sales name).
enum class ShopCategory {
    Resources = 0,
    Instruments = 1,
    Weapons = 2,
    Clothes = 3,
    Buildings = 4,
    GOLD = 5,
    SAPPHIRE = 6
};

template <>
struct eng::EnumNames<ShopCategory> {
    static constexpr std::pair<std::string_view, ShopCategory> entries[] = {
        {"Resources", ShopCategory::Resources}, {"Instruments", ShopCategory::Instruments},
        {"Weapons", ShopCategory::Weapons},     {"Clothes", ShopCategory::Clothes},
        {"Buildings", ShopCategory::Buildings}, {"GOLD", ShopCategory::GOLD},
        {"SAPPHIRE", ShopCategory::SAPPHIRE},
    };
};
