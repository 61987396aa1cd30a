/*
 * Names the behaviour kinds and ties each to its text for reflection and XML; NPCAI reads one from
 * its "type" attribute and NPCAnimalController branches on it. A new kind needs a row in the table
 * too.
 */
#pragma once

#include <string_view>
#include <utility>

#include "engine/core/Reflection.h"
#include "platform/xml/XmlSerializer.h"

// How a wild creature of a species behaves towards what its finder reports.
enum class NPCAIEnum { AGGRESSIVE = 0, INDIFFERENT = 1, SHY = 2, GUARD = 3, RUNAWAY = 4 };

template <>
struct eng::EnumNames<NPCAIEnum> {
    static constexpr std::pair<std::string_view, NPCAIEnum> entries[] = {
        {"AGGRESSIVE", NPCAIEnum::AGGRESSIVE},
        {"INDIFFERENT", NPCAIEnum::INDIFFERENT},
        {"SHY", NPCAIEnum::SHY},
        {"GUARD", NPCAIEnum::GUARD},
        {"RUNAWAY", NPCAIEnum::RUNAWAY},
    };
};

template <>
struct plat::XmlTypeName<NPCAIEnum> {
    static constexpr const char* value = "NPCAIEnum";
};
