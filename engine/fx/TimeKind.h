#pragma once

namespace eng {

// Which clock a tween or a timer runs on: game time follows the time scale and stops at 0 (a paused
// game); real time keeps going, for menus and overlays shown during a pause.
enum class TimeKind { Game, Real };

}  // namespace eng
