/*
 * Tells two kinds of world object apart, with the names reflection uses; world cell updates carry
 * one.
 */
#pragma once

#include <string_view>
#include <utility>

#include "engine/core/Reflection.h"

enum class UniqueObjectType { Unique = 0, Animal = 1 };

template <>
struct eng::EnumNames<UniqueObjectType> {
    static constexpr std::pair<std::string_view, UniqueObjectType> entries[] = {
        {"Unique", UniqueObjectType::Unique}, {"Animal", UniqueObjectType::Animal}};
};
