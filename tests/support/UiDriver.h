#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/ui/PointerDriver.h"

namespace eng {
class EventSystem;
class GameObject;
}  // namespace eng

namespace test {

// Drives the UI as a player would, through the event system (one is made if the scene has none).
// Each press lays the canvases out first and reports, as a test failure, a path that finds nothing.

// The running event system, made on a new object when there is none.
inline eng::EventSystem& eventSystem() {
    return eng::ensureEventSystem();
}
using eng::centreOf;
using eng::dragBetween;
using eng::readText;
using eng::tapAt;
// Down and up at the centre of the object at `path` (an object path, as GameObject::Find takes).
// False when there is no such object or another raycast target covers its centre.
bool clickButton(std::string_view path);
bool clickToggle(std::string_view path);

}  // namespace test
