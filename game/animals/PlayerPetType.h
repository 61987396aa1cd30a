#pragma once

#include <string_view>
#include <utility>

#include "engine/core/Reflection.h"
#include "platform/xml/XmlSerializer.h"

// The active pet's command: how it treats what is around the player.
enum class PlayerPetType { AGGRESSIVE = 0, INDIFFERENT = 1, GUARD = 2 };

template <>
struct eng::EnumNames<PlayerPetType> {
    static constexpr std::pair<std::string_view, PlayerPetType> entries[] = {
        {"AGGRESSIVE", PlayerPetType::AGGRESSIVE},
        {"INDIFFERENT", PlayerPetType::INDIFFERENT},
        {"GUARD", PlayerPetType::GUARD},
    };
};

template <>
struct plat::XmlTypeName<PlayerPetType> {
    static constexpr const char* value = "PlayerPetType";
};
