/*
 * Names the swatch families for reflection and XML; NPCTemplate::GetColorSkin() puts the name
 * first in the picture's file name, as in "WOOL_RED".
 */
#pragma once

#include <string_view>
#include <utility>

#include "engine/core/Reflection.h"
#include "platform/xml/XmlSerializer.h"

// The picture family of a species' colour swatches.
enum class NPCSkinEnum { SKIN = 0, WOOL = 1 };

template <>
struct eng::EnumNames<NPCSkinEnum> {
    static constexpr std::pair<std::string_view, NPCSkinEnum> entries[] = {
        {"SKIN", NPCSkinEnum::SKIN},
        {"WOOL", NPCSkinEnum::WOOL},
    };
};

template <>
struct plat::XmlTypeName<NPCSkinEnum> {
    static constexpr const char* value = "NPCSkinEnum";
};
