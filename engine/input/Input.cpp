/*
 * Queues input as it is fed and applies it once a frame, so that reads give the same answer
 * throughout the frame. The feed functions add events to a pending list; advanceFrame, run from
 * the engine's Input phase, clears the last frame's edges, applies the events in order, smooths
 * the keyboard axes and hands typed text to the UI. An event that would hide an earlier one of the
 * same frame waits for the next. Everything is kept in one InputState.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <bitset>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputToUi.h"
#include "engine/input/KeyboardMapping.h"

namespace eng {

namespace {

constexpr std::size_t kKeyCount = static_cast<std::size_t>(KeyCode::Count);

// One queued change; which fields count depends on the kind. For a scroll, position carries the
// delta.
struct Event {
    enum class Kind { Touch, Key, MouseButton, MousePosition, MouseScroll };
    Kind kind;
    int code = 0;  // finger id, key or button
    TouchAction action = TouchAction::Down;
    bool down = false;
    Vector2 position;
    bool fromMouse = false;

    // Events of one lane (one finger, key or button) keep their order when some wait a frame.
    std::pair<int, int> lane() const { return {static_cast<int>(kind), code}; }
};

// held lasts from press to release, while down and up mark changes of the current frame and are
// cleared by the next advanceFrame.
struct ButtonStates {
    std::bitset<kKeyCount> held, down, up;
};

struct InputState {
    std::vector<Touch> touches;
    std::vector<Event> pending;
    std::vector<detail::Typed> typed;
    ButtonStates keys;
    ButtonStates mouse;
    Vector2 mousePosition;
    Vector2 mouseScroll;       // this frame's
    Vector2 fedMousePosition;  // the latest fed, which the mouse's touch starts from
    bool mouseAsTouch = true;
    float horizontal = 0;
    float vertical = 0;
    std::set<std::string, std::less<>> warnedAxes;
    std::set<std::string, std::less<>> warnedButtons;
    // The engine whose input point runs advanceFrame; the token dies with that engine's hook.
    Engine* engine = nullptr;
    std::weak_ptr<int> token;
};

InputState& state() {
    static InputState input;
    return input;
}

[[maybe_unused]] const bool resetRegistered = (Engine::addResetHook([] { Input::reset(); }), true);

void attachToEngine() {
    InputState& s = state();
    // The address alone is not enough: a new engine may be created where an old one stood. The
    // expired token shows that the old hook is gone and a new one is needed. Without an engine,
    // events simply stay queued.
    if (!Engine::exists() || (s.engine == &Engine::instance() && !s.token.expired())) {
        return;
    }
    // After this function returns, the hook's capture is what keeps the token alive; the state
    // holds it weakly.
    auto token = std::make_shared<int>(0);
    s.engine = &Engine::instance();
    s.token = token;
    s.engine->addPhaseHook(FramePhase::Input, [token] { Input::advanceFrame(Time::unscaledDeltaTime()); });
}

void feed(Event event) {
    attachToEngine();
    state().pending.push_back(event);
}

void feedMouseTouch(TouchAction action) {
    // Uses the latest fed position, because mousePosition does not change until the next
    // advanceFrame.
    feed(Event{Event::Kind::Touch, Input::kMouseFingerId, action, false, state().fedMousePosition, true});
}

bool validKey(KeyCode key) {
    return key > KeyCode::None && key < KeyCode::Count;
}
bool validButton(int button) {
    return button >= 0 && button < Input::kMouseButtons;
}

Touch* activeTouch(int fingerId) {
    for (Touch& t : state().touches) {
        if (t.fingerId == fingerId) {
            return &t;
        }
    }
    return nullptr;
}

// False when the event has to wait for the next frame: its press or release would hide another.
bool applyButton(ButtonStates& b, std::size_t code, bool down) {
    if (down == b.held[code]) {
        return true;  // a repeat, or a release of a button never pressed
    }
    // A key pressed and released between two frames gives GetKeyDown in the first frame and
    // GetKeyUp in the next. Applying both at once would show a press of a key that is not held.
    if ((down && b.up[code]) || (!down && b.down[code])) {
        return false;
    }
    b.held[code] = down;
    (down ? b.down : b.up)[code] = true;
    return true;
}

// Returns false when the event has to wait a frame, and true when it was applied or has no effect.
bool applyTouch(const Event& e) {
    std::vector<Touch>& touches = state().touches;
    Touch* t = activeTouch(e.code);
    switch (e.action) {
        case TouchAction::Down:
            if (!t) {
                touches.push_back(Touch{e.code, TouchPhase::Began, e.position, Vector2::zero(), e.fromMouse});
                return true;
            }
            // The finger's previous touch ended in this frame and is still listed, so the new one
            // waits until advanceFrame has removed it.
            if (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) {
                return false;
            }
            [[fallthrough]];  // a second press of a finger that is down: it moved there
        case TouchAction::Move:
            // Moves of a finger that is not down are dropped. This is also why moving the mouse
            // with no button held makes no touch.
            if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) {
                return true;
            }
            if (!(e.position == t->position)) {
                // Several moves in a frame add up: from x 10 to 14 to 20 gives a delta of 10. A
                // touch that began in this frame stays Began even if it moves.
                t->deltaPosition += e.position - t->position;
                t->position = e.position;
                if (t->phase != TouchPhase::Began) {
                    t->phase = TouchPhase::Moved;
                }
            }
            return true;
        case TouchAction::Up:
        case TouchAction::Cancel:
            if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) {
                return true;
            }
            // A tap within one frame shows as Began now and Ended in the next frame; otherwise the
            // game would never see it begin.
            if (t->phase == TouchPhase::Began) {
                return false;
            }
            t->deltaPosition += e.position - t->position;
            t->position = e.position;
            t->phase = e.action == TouchAction::Up ? TouchPhase::Ended : TouchPhase::Canceled;
            return true;
    }
    return true;
}

bool apply(const Event& e) {
    InputState& s = state();
    switch (e.kind) {
        case Event::Kind::Touch:
            return applyTouch(e);
        case Event::Kind::Key:
            return applyButton(s.keys, static_cast<std::size_t>(e.code), e.down);
        case Event::Kind::MouseButton:
            return applyButton(s.mouse, static_cast<std::size_t>(e.code), e.down);
        case Event::Kind::MousePosition:
            s.mousePosition = e.position;
            return true;
        case Event::Kind::MouseScroll:
            // Adds up, as several scroll events may arrive in one frame.
            s.mouseScroll += e.position;
            return true;
    }
    return true;
}

float keyAxis(KeyCode positive, KeyCode positiveArrow, KeyCode negative, KeyCode negativeArrow) {
    const ButtonStates& k = state().keys;
    auto held = [&](KeyCode a, KeyCode b) {
        return k.held[static_cast<std::size_t>(a)] || k.held[static_cast<std::size_t>(b)];
    };
    // Opposite directions held together cancel to 0, and holding both the letter and the arrow of
    // one side counts once.
    return (held(positive, positiveArrow) ? 1.0f : 0.0f) - (held(negative, negativeArrow) ? 1.0f : 0.0f);
}

// Also decides which axis names exist, since hasAxis only checks this for null.
float* smoothedAxis(std::string_view name) {
    InputState& s = state();
    if (name == "Horizontal") {
        return &s.horizontal;
    }
    if (name == "Vertical") {
        return &s.vertical;
    }
    return nullptr;
}

// Moves value towards raw by at most one step, without overshooting. With a step of 0.05, a value
// of 0.4 and a raw of -1, the value is first set to 0 and ends at -0.05. Letting go (raw 0) does
// not snap; it glides back at the same rate.
void smooth(float& value, float raw, float dt) {
    if (raw != 0 && value != 0 && (raw > 0) != (value > 0)) {
        value = 0;  // reversal snaps through zero
    }
    const float step = Input::kAxisSensitivity * dt;
    value = raw > value ? std::min(raw, value + step) : std::max(raw, value - step);
}

// An unknown name gives None, which validKey rejects, so the button reads as not pressed. The
// warning comes once per name until reset, as these reads tend to run every frame.
KeyCode buttonKeyOrWarn(std::string_view name) {
    if (const auto key = KeyboardMapping::buttonKey(name)) {
        return *key;
    }
    InputState& s = state();
    if (s.warnedButtons.find(name) == s.warnedButtons.end()) {
        s.warnedButtons.emplace(name);
        Log::warning("input: no button \"" + std::string(name) + "\"; it reads as not pressed");
    }
    return KeyCode::None;
}

bool warnUnknownAxis(std::string_view name) {
    InputState& s = state();
    if (s.warnedAxes.find(name) == s.warnedAxes.end()) {
        s.warnedAxes.emplace(name);
        Log::warning("input: no axis \"" + std::string(name) + "\"; it reads 0");
    }
    // The axis getters return this directly, and false converts to 0.
    return false;
}

}  // namespace

int Input::touchCount() {
    return static_cast<int>(state().touches.size());
}

Touch Input::GetTouch(int index) {
    const std::vector<Touch>& touches = state().touches;
    if (index < 0 || index >= static_cast<int>(touches.size())) {
        Log::warning("input: GetTouch(" + std::to_string(index) + ") with " + std::to_string(touches.size()) +
                     " touches");
        return Touch{};
    }
    // Returns a copy. Indices shift when ended touches are removed, so follow a finger over
    // several frames by its fingerId.
    return touches[static_cast<std::size_t>(index)];
}

bool Input::GetKey(KeyCode key) {
    // The check comes first because None and out-of-range codes must not index the bitset.
    return validKey(key) && state().keys.held[static_cast<std::size_t>(key)];
}
bool Input::GetKeyDown(KeyCode key) {
    return validKey(key) && state().keys.down[static_cast<std::size_t>(key)];
}
bool Input::GetKeyUp(KeyCode key) {
    return validKey(key) && state().keys.up[static_cast<std::size_t>(key)];
}
bool Input::GetMouseButton(int button) {
    return validButton(button) && state().mouse.held[static_cast<std::size_t>(button)];
}
bool Input::GetMouseButtonDown(int button) {
    return validButton(button) && state().mouse.down[static_cast<std::size_t>(button)];
}
bool Input::GetMouseButtonUp(int button) {
    return validButton(button) && state().mouse.up[static_cast<std::size_t>(button)];
}
Vector2 Input::mousePosition() {
    return state().mousePosition;
}

Vector2 Input::mouseScrollDelta() {
    return state().mouseScroll;
}

bool Input::GetButton(std::string_view name) {
    return GetKey(buttonKeyOrWarn(name));
}
bool Input::GetButtonDown(std::string_view name) {
    return GetKeyDown(buttonKeyOrWarn(name));
}
bool Input::GetButtonUp(std::string_view name) {
    return GetKeyUp(buttonKeyOrWarn(name));
}

bool Input::hasAxis(std::string_view name) {
    return smoothedAxis(name) != nullptr;
}

float Input::GetAxisRaw(std::string_view name) {
    if (name == "Horizontal") {
        return keyAxis(KeyCode::D, KeyCode::RightArrow, KeyCode::A, KeyCode::LeftArrow);
    }
    if (name == "Vertical") {
        return keyAxis(KeyCode::W, KeyCode::UpArrow, KeyCode::S, KeyCode::DownArrow);
    }
    return warnUnknownAxis(name);
}

float Input::GetAxis(std::string_view name) {
    if (const float* value = smoothedAxis(name)) {
        return *value;
    }
    return warnUnknownAxis(name);
}

void Input::feedTouch(int fingerId, TouchAction action, Vector2 position) {
    feed(Event{Event::Kind::Touch, fingerId, action, false, position});
}

void Input::feedKey(KeyCode key, bool down) {
    if (!validKey(key)) {
        Log::warning("input: key code " + std::to_string(static_cast<int>(key)) + " is not a key");
        return;
    }
    feed(Event{Event::Kind::Key, static_cast<int>(key), TouchAction::Down, down, {}});
    // Edit keys also go into the typed list, in their order among the fed text. Repeated downs are
    // added each time, although applyButton ignores them for the key's state.
    if (down && detail::isEditKey(key)) {
        state().typed.push_back(detail::Typed{{}, key});
    }
}

void Input::feedText(std::string_view utf8) {
    if (utf8.empty()) {
        return;
    }
    // Text does not pass through feed, so the engine hook has to be ensured here.
    attachToEngine();
    state().typed.push_back(detail::Typed{std::string(utf8), KeyCode::None});
}

void Input::feedMouseButton(int button, bool down) {
    if (!validButton(button)) {
        Log::warning("input: mouse button " + std::to_string(button) + " is not 0 to 2");
        return;
    }
    feed(Event{Event::Kind::MouseButton, button, TouchAction::Down, down, {}});
    if (button == 0 && state().mouseAsTouch) {
        feedMouseTouch(down ? TouchAction::Down : TouchAction::Up);
    }
}

void Input::feedMousePosition(Vector2 position) {
    feed(Event{Event::Kind::MousePosition, 0, TouchAction::Move, false, position});
    // Must be stored before the touch is fed, since feedMouseTouch reads it; otherwise the touch
    // would trail one position behind the mouse.
    state().fedMousePosition = position;
    if (state().mouseAsTouch) {
        feedMouseTouch(TouchAction::Move);
    }
}

void Input::feedMouseScroll(Vector2 delta) {
    if (delta != Vector2{}) {
        feed(Event{Event::Kind::MouseScroll, 0, TouchAction::Move, false, delta});
    }
}

void Input::setMouseAsTouch(bool on) {
    state().mouseAsTouch = on;
}

void Input::advanceFrame(float unscaledDeltaTime) {
    InputState& s = state();
    // Ended touches stay listed for one whole frame so that the game can see them, and go at the
    // start of the next.
    std::erase_if(s.touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    // Reset before the events are applied, so that phases and deltas describe this frame alone.
    for (Touch& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2::zero();
    }
    for (ButtonStates* b : {&s.keys, &s.mouse}) {
        b->down.reset();
        b->up.reset();
    }
    s.mouseScroll = Vector2::zero();
    std::vector<Event> events;
    // Taken out first, because events that have to wait are put back into pending during the loop.
    events.swap(s.pending);
    std::set<std::pair<int, int>> waiting;
    for (const Event& e : events) {
        // Once an event waits, the later ones of its lane wait too. For down, up, down in one
        // frame, the second down would otherwise count as a repeat and be lost, leaving the key
        // released. Instead the three are applied over three frames.
        if (waiting.count(e.lane()) || !apply(e)) {
            waiting.insert(e.lane());
            s.pending.push_back(e);
        }
    }
    // Runs after the events, so the axes already follow this frame's keys.
    smooth(s.horizontal, GetAxisRaw("Horizontal"), unscaledDeltaTime);
    smooth(s.vertical, GetAxisRaw("Vertical"), unscaledDeltaTime);
    std::vector<detail::Typed> typed;
    // Emptied before forwarding, so text fed while the UI handles this batch is kept for the next
    // frame.
    typed.swap(s.typed);
    detail::forwardToUi(typed);
}

// Leaves the engine and token alone: the hook may still be in place, and forgetting it would make
// the next feed add a second one, advancing input twice a frame.
void Input::reset() {
    InputState& s = state();
    s.touches.clear();
    s.pending.clear();
    s.typed.clear();
    s.keys = {};
    s.mouse = {};
    s.mousePosition = Vector2::zero();
    s.mouseScroll = Vector2::zero();
    s.fedMousePosition = Vector2::zero();
    s.mouseAsTouch = true;
    s.horizontal = 0;
    s.vertical = 0;
    s.warnedAxes.clear();
    s.warnedButtons.clear();
}

}  // namespace eng
