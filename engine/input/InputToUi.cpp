/*
 * Turns one frame's input state into UI calls, with forwardToUi as the entry point: finger touches
 * first, then the mouse, then typed entries. Touches and the mouse go to the current event system
 * as pointer samples, while typing goes straight to the focused input field and needs no event
 * system. The only state kept between frames is the last mouse position, which decides whether a
 * hover move is sent, and a flag that limits one warning.
 */
#include "engine/input/InputToUi.h"

#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"

namespace eng::detail {

namespace {

struct MouseState {
    Vector2 last;  // where the UI last saw the mouse
    bool warnedNegativeFinger = false;
};

// The initialiser runs once, so the reset hook is registered a single time; the hook then puts the
// position and the warning flag back to their defaults on an engine reset.
MouseState& mouse() {
    static MouseState* state = [] {
        static MouseState s;
        Engine::addResetHook([] { s = {}; });
        return &s;
    }();
    return *state;
}

std::optional<EditKey> editKeyOf(KeyCode key) {
    switch (key) {
        case KeyCode::Backspace:
            return EditKey::Backspace;
        case KeyCode::Delete:
            return EditKey::Delete;
        case KeyCode::Return:
            return EditKey::Return;
        case KeyCode::Escape:
            return EditKey::Escape;
        case KeyCode::LeftArrow:
            return EditKey::Left;
        case KeyCode::RightArrow:
            return EditKey::Right;
        case KeyCode::Home:
            return EditKey::Home;
        case KeyCode::End:
            return EditKey::End;
        default:
            return std::nullopt;
    }
}

// A stationary finger gives no phase, so a finger at rest sends nothing to the UI.
std::optional<PointerPhase> pointerPhaseOf(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return PointerPhase::Down;
        case TouchPhase::Moved:
            return PointerPhase::Moved;
        case TouchPhase::Ended:
            return PointerPhase::Up;
        case TouchPhase::Canceled:
            return PointerPhase::Canceled;
        case TouchPhase::Stationary:
            return std::nullopt;
    }
    return std::nullopt;
}

// Looked up for every sample: a handler may switch the event system off or make another.
void sendPointer(int pointerId, Vector2 position, PointerPhase phase) {
    if (EventSystem* es = EventSystem::current()) {
        es->processPointer(pointerId, position, phase);
    }
}

void forwardTouches() {
    for (int i = 0, n = Input::touchCount(); i < n; ++i) {
        const Touch t = Input::GetTouch(i);
        if (t.fromMouse) {
            continue;  // the mouse reaches the UI as itself
        }
        // Negative ids belong to the mouse in the UI (kMousePointerId is -1), so such a finger
        // would be mixed up with it.
        if (t.fingerId < 0) {
            if (!mouse().warnedNegativeFinger) {
                mouse().warnedNegativeFinger = true;
                Log::warning("input: finger id " + std::to_string(t.fingerId) +
                             " is negative, which the UI reads as a mouse; its touches do not reach the UI");
            }
            continue;
        }
        if (const auto phase = pointerPhaseOf(t.phase)) {
            sendPointer(t.fingerId, t.position, *phase);
        }
    }
}

void forwardMouse() {
    const Vector2 at = Input::mousePosition();
    // A press carries its own position, so no separate move goes out that frame. Moving from (10,
    // 10) to (40, 10) and pressing in one frame sends a single Down at (40, 10).
    if (Input::GetMouseButtonDown(0)) {
        sendPointer(kMousePointerId, at, PointerPhase::Down);
    } else if (at != mouse().last) {
        sendPointer(kMousePointerId, at, PointerPhase::Moved);
    }
    // Checked after the press and the move, so the UI gets the frame's final position before the
    // release.
    if (Input::GetMouseButtonUp(0)) {
        sendPointer(kMousePointerId, at, PointerPhase::Up);
    }
    if (const Vector2 turn = Input::mouseScrollDelta(); turn != Vector2{}) {
        if (EventSystem* es = EventSystem::current()) {
            es->processScroll(kMousePointerId, at, turn);
        }
    }
    mouse().last = at;
}

void forwardTyping(const std::vector<Typed>& typed) {
    for (const Typed& entry : typed) {
        // Looked up for each entry: return or escape ends the edit.
        InputField* field = InputField::focusedField();
        // Entries with no focused field are dropped, not kept for a field focused later.
        if (!field) {
            continue;
        }
        if (entry.key == KeyCode::None) {
            field->typeText(entry.text);
        } else if (const auto key = editKeyOf(entry.key)) {
            field->pressKey(*key);
        }
    }
}

}  // namespace

bool isEditKey(KeyCode key) {
    return editKeyOf(key).has_value();
}

void forwardToUi(const std::vector<Typed>& typed) {
    if (EventSystem::current()) {
        forwardTouches();
        forwardMouse();
    }
    // Runs after the pointers, so a press this frame that changes the focus decides which field
    // gets the text.
    forwardTyping(typed);
}

}  // namespace eng::detail
