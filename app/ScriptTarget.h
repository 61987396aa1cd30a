#pragma once

#include <optional>
#include <string>

#include "engine/input/Input.h"
#include "engine/math/Vector2.h"
#include "engine/render/Picture.h"

// Where a scripted playthrough's presses, keys and screenshots go. This base feeds the input layer as
// a window's events would (the mouse for the first finger, touches for others), as a headless run
// needs; the window's target sends them through its event queue instead. Either way a press takes the
// whole path a player's click takes, into the scene's own event system.
class ScriptTarget {
public:
    virtual ~ScriptTarget() = default;

    // Screen pixels from the bottom left; `pointer` 0 is the first finger (the mouse in a window).
    virtual void tap(eng::Vector2 point, int pointer);
    virtual void press(eng::Vector2 point, int pointer);
    virtual void release(eng::Vector2 point, int pointer);
    // The pressed finger moves to `point` (a drag).
    virtual void move(eng::Vector2 point, int pointer);
    // A press and release of the key, seen by the game at the next frame.
    void key(eng::KeyCode key) {
        keyState(key, true);
        keyState(key, false);
    }
    // The key goes down (or up) and stays so.
    virtual void keyState(eng::KeyCode key, bool down);
    // Text typed on the keyboard, for the field that has the keyboard at the next frame.
    virtual void typeText(const std::string& utf8);
    // False, with `error` set, when no picture was written; a run without a window writes none and
    // says so in `note`.
    virtual bool screenshot(const std::string& file, std::string& note, std::string& error);
    // The picture on the screen now. Nothing without a window (`note` says so) or when it cannot be
    // read (`error` says why).
    virtual std::optional<eng::Picture> capture(std::string& note, std::string& error);
};
