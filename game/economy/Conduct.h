#pragma once

#include <string_view>
#include <utility>

#include "engine/core/Reflection.h"

// How a shop card behaves once bought: always buyable, cooling down for the entry's minutes, shown only
// while the player lacks its items, bought for good, or bought for good once its pet is tamed.
enum class Conduct { STATIC = 0, TIMER = 1, INVENTORY = 2, PURCHASED = 3, DINO = 4 };

template <>
struct eng::EnumNames<Conduct> {
    static constexpr std::pair<std::string_view, Conduct> entries[] = {
        {"STATIC", Conduct::STATIC},       {"TIMER", Conduct::TIMER}, {"INVENTORY", Conduct::INVENTORY},
        {"PURCHASED", Conduct::PURCHASED}, {"DINO", Conduct::DINO},
    };
};
