/*
 * Names the colour variants for reflection and XML. NPCTemplate also builds sprite paths from a
 * colour's name, so renaming an entry here calls for renamed pictures as well as changed
 * documents.
 */
#pragma once

#include <string_view>
#include <utility>

#include "engine/core/Reflection.h"
#include "platform/xml/XmlSerializer.h"

// A creature's colour variant; pets are bought in one of them.
enum class NPCColorEnum { NORMAL = 0, BLACK = 1, BLUE = 2, GREEN = 3, RED = 4, YELLOW = 5 };

template <>
struct eng::EnumNames<NPCColorEnum> {
    static constexpr std::pair<std::string_view, NPCColorEnum> entries[] = {
        {"NORMAL", NPCColorEnum::NORMAL}, {"BLACK", NPCColorEnum::BLACK}, {"BLUE", NPCColorEnum::BLUE},
        {"GREEN", NPCColorEnum::GREEN},   {"RED", NPCColorEnum::RED},     {"YELLOW", NPCColorEnum::YELLOW},
    };
};

template <>
struct plat::XmlTypeName<NPCColorEnum> {
    static constexpr const char* value = "NPCColorEnum";
};
