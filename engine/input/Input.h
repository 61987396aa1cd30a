#pragma once

#include <string_view>
#include <vector>

#include "engine/math/Vector2.h"

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen as this frame sees it. Positions are in screen pixels, origin bottom left.
struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vector2 position;
    Vector2 deltaPosition;   // since the last frame
    bool fromMouse = false;  // the left mouse button's touch, not a finger
};

// What the window (or a test) reports about a finger between frames.
enum class TouchAction { Down, Move, Up, Cancel };

// clang-format off
enum class KeyCode {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Space, Return, Escape, Tab, Backspace, Delete,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Home, End,
    Count
};
// clang-format on

// Touches, keys and mouse buttons of the current frame. The window (and tests) feed events as they
// come; the engine folds them in at the input point of each frame, so every behaviour of one frame
// sees the same state. A press and release inside one frame still shows the press that frame and the
// release the next, so a quick tap is never lost. Main thread only.
class Input {
public:
    // The left mouse button also shows as a touch with this finger id (desktop play with the mouse).
    static constexpr int kMouseFingerId = 0;
    static constexpr int kMouseButtons = 3;

    static int touchCount();
    // The i-th touch of this frame; a default touch, with a warning, for an index out of range.
    static Touch GetTouch(int index);

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 mousePosition();
    // The wheel's turn this frame, in notches: y > 0 away from the user, x > 0 to the right.
    static Vector2 mouseScrollDelta();
    // Input buttons by name ("Jump": Space, see KeyboardMapping); another name is false with one warning.
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);

    // "Horizontal" (A/D, left/right arrows) and "Vertical" (S/W, down/up arrows): -1 to 1. The raw
    // value jumps; GetAxis moves toward it at kAxisSensitivity per second of real time and snaps
    // through zero on reversal. Another name gives 0 and one warning.
    static constexpr float kAxisSensitivity = 3.0f;
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);
    static bool hasAxis(std::string_view name);

    // Events, applied at the next frame's input point.
    static void feedTouch(int fingerId, TouchAction action, Vector2 position);
    static void feedKey(KeyCode key, bool down);
    static void feedMouseButton(int button, bool down);
    static void feedMousePosition(Vector2 position);
    // A turn of the wheel (the turns of one frame add up).
    static void feedMouseScroll(Vector2 delta);
    // Text the player typed (UTF-8, as the window's text events give it). With each press of an edit
    // key (backspace, delete, return, escape, left and right arrows, home, end; repeats included) it
    // goes, in the order fed, to the input field that has the keyboard.
    static void feedText(std::string_view utf8);
    // Whether the left mouse button also makes a touch (on by default).
    static void setMouseAsTouch(bool on);

    // Folds the fed events into this frame's state, then hands touches, the mouse and typed text to
    // the UI (see engine/input/InputToUi.h). The engine calls it at its input point once an event has
    // been fed; tests without an engine call it themselves.
    static void advanceFrame(float unscaledDeltaTime);
    // Drops every touch, key and event.
    static void reset();
};

}  // namespace eng
