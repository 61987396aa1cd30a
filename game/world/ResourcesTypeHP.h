#pragma once

#include <string_view>
#include <utility>

#include "engine/core/Reflection.h"

// How a hit wears a resource down: one unit per hit, or by the hit's strength.
enum class ResourcesTypeHP { count = 0, hp = 1 };

template <>
struct eng::EnumNames<ResourcesTypeHP> {
    static constexpr std::pair<std::string_view, ResourcesTypeHP> entries[] = {
        {"count", ResourcesTypeHP::count}, {"hp", ResourcesTypeHP::hp}};
};
