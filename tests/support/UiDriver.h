#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/math/Vector2.h"

namespace eng {
class EventSystem;
class GameObject;
}  // namespace eng

namespace test {

// Drives the UI as a player would, through the event system (one is made if the scene has none).
// Each press lays the canvases out first and reports, as a test failure, a path that finds nothing.

// The running event system, made on a new object when there is none.
eng::EventSystem& eventSystem();
// The centre of an object's rect in screen pixels; nothing when it has no rect.
std::optional<eng::Vector2> centreOf(const eng::GameObject& object);
// Pointer down and up at a screen point; true when the top-most hit there is `expected` or inside it.
bool tapAt(eng::Vector2 screen, const eng::GameObject* expected = nullptr, int pointerId = 0);
// Down and up at the centre of the object at `path` (an object path, as GameObject::Find takes).
// False when there is no such object or another raycast target covers its centre.
bool clickButton(std::string_view path);
bool clickToggle(std::string_view path);
// Down at `from`, moves in steps to `to`, up there.
void dragBetween(eng::Vector2 from, eng::Vector2 to, int steps = 5, int pointerId = 0);
// The text of the Text at `path` (inactive objects included); nothing when there is none.
std::optional<std::string> readText(std::string_view path);

}  // namespace test
