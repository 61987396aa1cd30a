/*
 * Defines the ribbons a shop card can carry and pairs each with its text name for reflection, such
 * as "BEST_PRICE" for 2.
 */
#pragma once

#include <string_view>
#include <utility>

#include "engine/core/Reflection.h"

// The corner ribbon of a shop card.
enum class ShopRibbon { NONE = 0, BEST_SELLER = 1, BEST_PRICE = 2 };

template <>
struct eng::EnumNames<ShopRibbon> {
    static constexpr std::pair<std::string_view, ShopRibbon> entries[] = {
        {"NONE", ShopRibbon::NONE},
        {"BEST_SELLER", ShopRibbon::BEST_SELLER},
        {"BEST_PRICE", ShopRibbon::BEST_PRICE},
    };
};
