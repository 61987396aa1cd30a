#include "app/ScriptTarget.h"

#include "engine/ui/PointerDriver.h"

void ScriptTarget::tap(eng::Vector2 point, int pointer) {
    eng::tapAt(point, nullptr, pointer);
}

void ScriptTarget::press(eng::Vector2 point, int pointer) {
    eng::pressAt(point, pointer);
}

void ScriptTarget::release(eng::Vector2 point, int pointer) {
    eng::releaseAt(point, pointer);
}

void ScriptTarget::move(eng::Vector2 point, int pointer) {
    eng::moveAt(point, pointer);
}

void ScriptTarget::keyState(eng::KeyCode key, bool down) {
    eng::Input::feedKey(key, down);
}

bool ScriptTarget::screenshot(const std::string& file, std::string& note, std::string&) {
    note = "screenshot " + file + " skipped: no window yet";
    return true;
}

std::optional<eng::Picture> ScriptTarget::capture(std::string& note, std::string&) {
    note = "skipped: no window yet";
    return std::nullopt;
}
