/*
 * Turns an object path into a pointer tap and records failures through gtest. Both click functions
 * end in clickPath, which needs an event system, the object and its centre, in that order, before
 * it taps.
 */
#include "tests/support/UiDriver.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerDriver.h"
#include "engine/ui/Toggle.h"

namespace test {

eng::EventSystem& addSyntheticEventSystem() {
    if (eng::EventSystem* es = eng::EventSystem::current()) {
        return *es;
    }
    return *eng::GameObject::Create("EventSystem")->AddComponent<eng::EventSystem>();
}

eng::EventSystem& eventSystem() {
    if (eng::EventSystem* es = eng::EventSystem::current()) {
        return *es;
    }
    ADD_FAILURE() << eng::kNoEventSystem;
    // ADD_FAILURE only records and carries on; with no object to refer to, the function must leave
    // by throwing.
    throw std::runtime_error(eng::kNoEventSystem);
}

namespace {
bool clickPath(std::string_view path) {
    if (!eng::EventSystem::current()) {
        ADD_FAILURE() << "click " << path << ": " << eng::kNoEventSystem;
        return false;
    }
    eng::GameObject* object = eng::findUiObject(path);
    if (!object) {
        ADD_FAILURE() << "no UI object at " << path;
        return false;
    }
    // Must precede centreOf, so the point tapped reflects pending layout changes.
    eng::Canvas::ForceUpdateCanvases();
    const auto centre = eng::centreOf(*object);
    if (!centre) {
        ADD_FAILURE() << path << " has no RectTransform";
        return false;
    }
    return eng::tapAt(*centre, object);
}
}  // namespace

bool clickButton(std::string_view path) {
    return clickPath(path);
}

bool clickToggle(std::string_view path) {
    eng::GameObject* object = eng::findUiObject(path);
    // A null object skips this check and is left to clickPath, so only one failure is recorded.
    if (object && !object->GetComponent<eng::Toggle>()) {
        ADD_FAILURE() << path << " has no Toggle";
        return false;
    }
    return clickPath(path);
}

}  // namespace test
