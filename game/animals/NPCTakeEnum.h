#pragma once

#include <string_view>
#include <utility>

#include "engine/core/Reflection.h"
#include "platform/xml/XmlSerializer.h"

// Where the taming item of a species is obtained; the pet window sends a player who lacks it there.
enum class NPCTakeEnum { gold_gacha = 0, crystal_gacha = 1, offers = 2, egg_laying = 3 };

template <>
struct eng::EnumNames<NPCTakeEnum> {
    static constexpr std::pair<std::string_view, NPCTakeEnum> entries[] = {
        {"gold_gacha", NPCTakeEnum::gold_gacha},
        {"crystal_gacha", NPCTakeEnum::crystal_gacha},
        {"offers", NPCTakeEnum::offers},
        {"egg_laying", NPCTakeEnum::egg_laying},
    };
};

template <>
struct plat::XmlTypeName<NPCTakeEnum> {
    static constexpr const char* value = "NPCTakeEnum";
};
