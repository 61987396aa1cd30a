#pragma once

#include <string_view>
#include <utility>

#include "engine/core/Reflection.h"

// Which background set plays: the region's usual music, or the fight music.
enum class BackMusicType { DEFAULT = 0, BATTLE = 1 };

template <>
struct eng::EnumNames<BackMusicType> {
    static constexpr std::pair<std::string_view, BackMusicType> entries[] = {
        {"DEFAULT", BackMusicType::DEFAULT},
        {"BATTLE", BackMusicType::BATTLE},
    };
};
