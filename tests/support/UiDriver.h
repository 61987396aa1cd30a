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

// Drives the UI as a player would, through the scene's own event system. Nothing here makes one for
// the shipped content: a scene whose content holds none takes no click, and the press fails the test.
// Each press lays the canvases out first and reports, as a test failure, a path that finds nothing.

// For a test that builds its own scene in code: that scene's event system, an object of the active
// scene as the content's are. Made once; later calls give the same one while it lives.
eng::EventSystem& addSyntheticEventSystem();
// The running event system; a test failure (and an exception that ends the test) when there is none.
eng::EventSystem& eventSystem();
using eng::centreOf;
using eng::dragBetween;
using eng::readText;
using eng::tapAt;
// Down and up at the centre of the object at `path` (an object path, as GameObject::Find takes).
// False when there is no such object, no event system or another raycast target covers its centre.
bool clickButton(std::string_view path);
bool clickToggle(std::string_view path);

}  // namespace test
