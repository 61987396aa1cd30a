/*
 * Defines the objective kinds of older-format quests and the names that stand for them as text.
 */
#pragma once

#include <string_view>
#include <utility>

#include "engine/core/Reflection.h"

namespace Veldrin::Interface::Game::Quests {

// What an older-format quest's objective counts.
enum class QuestsType { ITEM = 0, NPC = 1, SURVIVE = 2, TAME = 3 };

}  // namespace Veldrin::Interface::Game::Quests

// The table is kept by hand: a new enumerator needs its own row here too.
template <>
struct eng::EnumNames<Veldrin::Interface::Game::Quests::QuestsType> {
    using T = Veldrin::Interface::Game::Quests::QuestsType;
    static constexpr std::pair<std::string_view, T> entries[] = {
        {"ITEM", T::ITEM},
        {"NPC", T::NPC},
        {"SURVIVE", T::SURVIVE},
        {"TAME", T::TAME},
    };
};
