#pragma once

#include <string_view>
#include <utility>

#include "engine/core/Reflection.h"

// The player's stats; also the keys of item stats, modifiers and use actions.
enum class StatEnum {
    HP = 0,
    FOOD = 1,
    MAX_HP = 2,
    MAX_FOOD = 3,
    ATTACK = 4,
    SPEED = 5,
    RANGE = 6,
    DEFENSE = 7,
    OXYGEN = 8,
    MAX_OXYGEN = 9
};

template <>
struct eng::EnumNames<StatEnum> {
    static constexpr std::pair<std::string_view, StatEnum> entries[] = {
        {"HP", StatEnum::HP},         {"FOOD", StatEnum::FOOD},
        {"MAX_HP", StatEnum::MAX_HP}, {"MAX_FOOD", StatEnum::MAX_FOOD},
        {"ATTACK", StatEnum::ATTACK}, {"SPEED", StatEnum::SPEED},
        {"RANGE", StatEnum::RANGE},   {"DEFENSE", StatEnum::DEFENSE},
        {"OXYGEN", StatEnum::OXYGEN}, {"MAX_OXYGEN", StatEnum::MAX_OXYGEN}};
};

namespace plat {
template <class E>
struct XmlTypeName;
}  // namespace plat

// Its name in saved tables keyed by stat and in read errors.
template <>
struct plat::XmlTypeName<StatEnum> {
    static constexpr const char* value = "StatEnum";
};
