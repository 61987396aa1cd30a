#pragma once

#include <string_view>
#include <utility>

#include "engine/core/Reflection.h"

namespace eng {

// Which clock a tween or a timer runs on: game time follows the time scale and stops at 0 (a paused
// game); real time keeps going, for menus and overlays shown during a pause.
enum class TimeKind { Game, Real };

}  // namespace eng

template <>
struct eng::EnumNames<eng::TimeKind> {
    static constexpr std::pair<std::string_view, eng::TimeKind> entries[] = {
        {"Game", eng::TimeKind::Game},
        {"Real", eng::TimeKind::Real},
    };
};
