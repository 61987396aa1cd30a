#pragma once

#include <string>
#include <vector>

#include "engine/input/Input.h"

namespace eng::detail {

// The pointer id the mouse has in the UI: negative, so that it keeps hovering after its button goes up.
inline constexpr int kMousePointerId = -1;

// One entry of what was typed: text, or an edit key pressed.
struct Typed {
    std::string text;
    KeyCode key = KeyCode::None;
};

bool isEditKey(KeyCode key);

// Hands this frame's input to the UI, called at the end of Input::advanceFrame: each finger's touch
// (began, moved, ended, cancelled) becomes a pointer down, move, up or cancel of the current event
// system under the finger's id; the mouse becomes pointer kMousePointerId (hover, press with the
// left button, drag, release, the wheel's turn), in place of the touch it also makes (its other
// buttons stay out of the UI); then the typed text and edit keys go, in order, to the input field that
// has the keyboard.
// Without an event system or a focused field, those parts are dropped.
void forwardToUi(const std::vector<Typed>& typed);

}  // namespace eng::detail
