#include "app/ScriptTarget.h"

// Without a window the presses take the path a window's events take: the first finger is the mouse
// (its position, then its left button), another finger a touch, both folded in at the next frame's
// input point and handed to the scene's event system from there.

void ScriptTarget::tap(eng::Vector2 point, int pointer) {
    press(point, pointer);
    release(point, pointer);
}

void ScriptTarget::press(eng::Vector2 point, int pointer) {
    if (pointer != 0) {
        eng::Input::feedTouch(pointer, eng::TouchAction::Down, point);
        return;
    }
    eng::Input::feedMousePosition(point);
    eng::Input::feedMouseButton(0, true);
}

void ScriptTarget::release(eng::Vector2 point, int pointer) {
    if (pointer != 0) {
        eng::Input::feedTouch(pointer, eng::TouchAction::Up, point);
        return;
    }
    eng::Input::feedMousePosition(point);
    eng::Input::feedMouseButton(0, false);
}

void ScriptTarget::move(eng::Vector2 point, int pointer) {
    if (pointer != 0) {
        eng::Input::feedTouch(pointer, eng::TouchAction::Move, point);
        return;
    }
    eng::Input::feedMousePosition(point);
}

void ScriptTarget::keyState(eng::KeyCode key, bool down) {
    eng::Input::feedKey(key, down);
}

void ScriptTarget::typeText(const std::string& utf8) {
    eng::Input::feedText(utf8);
}

bool ScriptTarget::screenshot(const std::string& file, std::string& note, std::string&) {
    note = "screenshot " + file + " skipped: no window yet";
    return true;
}

std::optional<eng::Picture> ScriptTarget::capture(std::string& note, std::string&) {
    note = "skipped: no window yet";
    return std::nullopt;
}
