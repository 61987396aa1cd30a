#pragma once

#include <string_view>
#include <utility>

#include "engine/core/Reflection.h"

// Which way the shop's pages last moved: Left towards the next page, Right towards the previous one.
enum class ScrollDirection { Left = 0, Right = 1 };

template <>
struct eng::EnumNames<ScrollDirection> {
    static constexpr std::pair<std::string_view, ScrollDirection> entries[] = {
        {"Left", ScrollDirection::Left}, {"Right", ScrollDirection::Right}};
};
