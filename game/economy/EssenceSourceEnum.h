#pragma once

#include <string_view>
#include <utility>

#include "engine/core/Reflection.h"

// Where a reward comes from, as the bonus awards name it. A source of none applies to every reward.
enum class EssenceSourceEnum { offers = 0, shop = 1, crystal_gacha = 2, gold_gacha = 3, dino = 4, none = 5 };

// The documents write none as the empty text.
template <>
struct eng::EnumNames<EssenceSourceEnum> {
    static constexpr std::pair<std::string_view, EssenceSourceEnum> entries[] = {
        {"offers", EssenceSourceEnum::offers},
        {"shop", EssenceSourceEnum::shop},
        {"crystal_gacha", EssenceSourceEnum::crystal_gacha},
        {"gold_gacha", EssenceSourceEnum::gold_gacha},
        {"dino", EssenceSourceEnum::dino},
        {"", EssenceSourceEnum::none},
    };
};
