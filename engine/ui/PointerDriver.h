#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/math/Vector2.h"

namespace eng {

class EventSystem;
class GameObject;

// Finds and aims at UI objects for the tests and the app's scripted playthrough, and lets tests press
// them through the scene's own event system. None of it makes an event system: a scene without one
// takes no press, as it takes none of a player's.

// What a press says when the loaded scenes hold no enabled event system.
inline constexpr const char* kNoEventSystem = "no event system: a player's click would reach nothing";

// Like GameObject::Find, but inactive objects below an active root are found too (to read them or to
// say why they cannot be pressed), below any active root of the path's first name.
GameObject* findUiObject(std::string_view path);
// True when `object` is `ancestor` or below it.
bool isWithin(const GameObject* object, const GameObject* ancestor);
// The centre of an object's rect in screen pixels; nothing when it has no rect.
std::optional<Vector2> centreOf(const GameObject& object);

// Where a press on an object lands: its centre after the canvases are laid out, and the top-most
// raycast target there (null when nothing takes pointers at that point, or there is no event system).
struct UiAim {
    std::optional<Vector2> point;  // nothing when the object has no rect
    GameObject* topHit = nullptr;
    // True when the top-most hit is the object or inside it, so a press reaches it.
    bool reaches = false;
};
UiAim aimAt(GameObject& object);

// Presses straight into the current event system (the app's script feeds the input layer instead);
// false, with kNoEventSystem logged as an error, when there is none.
// Pointer down and up at a screen point; true when the top-most hit there is `expected` or inside it.
bool tapAt(Vector2 screen, const GameObject* expected = nullptr, int pointerId = 0);
// Down at `from`, moves in steps to `to`, up there; false too when there is no event system.
bool dragBetween(Vector2 from, Vector2 to, int steps = 5, int pointerId = 0);
// The text of the Text at `path` (inactive objects included); nothing when there is none.
std::optional<std::string> readText(std::string_view path);

}  // namespace eng
