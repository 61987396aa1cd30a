#pragma once

#include <string_view>
#include <utility>

#include "engine/core/Reflection.h"

// What a shop card shows: a picture, or a turning model of the pet it sells.
enum class TypeView { ART = 0, MODEL = 1 };

template <>
struct eng::EnumNames<TypeView> {
    static constexpr std::pair<std::string_view, TypeView> entries[] = {
        {"ART", TypeView::ART},
        {"MODEL", TypeView::MODEL},
    };
};
