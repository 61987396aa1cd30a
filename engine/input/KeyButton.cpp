/*
 * Lets a key press a UI control, either as a single click or as a held pointer press. Update polls
 * the key each frame, canPress checks that the control could be pressed at its centre, and claim
 * gives the key's press to the first control that passes. In hold mode, held_ tracks the key and
 * pointerHeld_ remembers last frame's finger or mouse press, so overlapping presses send one Down
 * and one Up between them. Claims are kept per key in a map shared by every KeyButton and cleared
 * on an engine reset.
 */
#include "engine/input/KeyButton.h"

#include <map>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/input/InputToUi.h"
#include "engine/input/KeyboardMapping.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace eng {

ENGINE_REGISTER_COMPONENT(KeyButton, Component)

namespace {

// The frame each key last pressed a control.
std::map<KeyCode, std::int64_t>& keyUses() {
    static std::map<KeyCode, std::int64_t>* uses = [] {
        static std::map<KeyCode, std::int64_t> m;
        Engine::addResetHook([] { m.clear(); });
        return &m;
    }();
    return *uses;
}

// True for the first control a key reaches this frame.
bool claim(KeyCode key) {
    const std::int64_t frame = Time::frameCount();
    // On frame 10 the first caller inserts 10 and wins; a second caller for the same key finds 10
    // and is refused. On frame 11 the stored 10 is stale, so the key can be claimed again.
    auto [it, fresh] = keyUses().try_emplace(key, frame);
    if (!fresh && it->second == frame) {
        return false;
    }
    it->second = frame;
    return true;
}

// Accepts a hit on the object, a descendant such as its label, or an ancestor such as its panel.
// Siblings are refused, and a null hit matches nothing.
bool isSelfOrRelative(const GameObject* self, const GameObject* hit) {
    for (const GameObject* o = hit; o; o = o->parent()) {
        if (o == self) {
            return true;
        }
    }
    for (const GameObject* o = self; o; o = o->parent()) {
        if (o == hit) {
            return true;
        }
    }
    return false;
}

// The pointer id a key's press has in its events: apart from the mouse's and every finger's.
constexpr int kKeyPointerId = -1000;

}  // namespace

bool FieldTraits<KeyCode>::parse(const FieldInput& in, KeyCode& out, const RefResolver&, std::string& error) {
    const auto key = KeyboardMapping::fromName(in.value);
    // On failure out is left as it was and only error is filled in.
    if (!key || *key == KeyCode::None) {
        error = "\"" + in.value + "\" is not a key name (Escape, Space, A, Alpha1, F11, ...)";
        return false;
    }
    out = *key;
    return true;
}

std::string FieldTraits<KeyCode>::format(KeyCode key) {
    return std::string(KeyboardMapping::nameOf(key));
}

void KeyButton::reflect(Reflector& r) {
    r.field("key", &KeyButton::key).field("hold", &KeyButton::hold);
}

bool KeyButton::canPress() const {
    if (const Selectable* s = GetComponent<Selectable>(); s && !(s->IsActive() && s->IsInteractable())) {
        return false;
    }
    // A click needs a Button to invoke; hold mode can do without one, since its pointer events go
    // to the object's handlers.
    if (!hold && !GetComponent<Button>()) {
        return false;
    }
    // Something drawn over the control's centre (a window, a dialog) would take a click there.
    const RectTransform* rect = GetComponent<RectTransform>();
    if (!rect) {
        return true;
    }
    const std::vector<RaycastResult> hits = EventSystem::RaycastAll(rect->worldRect().center());
    // Only the first hit counts as covering the centre; no hits at all means nothing is in the
    // way.
    return hits.empty() || isSelfOrRelative(gameObject(), hits.front().gameObject.get());
}

bool KeyButton::pressedByPointer() const {
    const EventSystem* es = EventSystem::current();
    if (!es) {
        return false;
    }
    auto presses = [&](int pointerId) {
        const PointerEventData* d = es->pointerData(pointerId);
        return d && d->pressed && d->pointerPress.get() == gameObject();
    };
    if (presses(detail::kMousePointerId)) {
        return true;
    }
    for (int i = 0, n = Input::touchCount(); i < n; ++i) {
        const Touch t = Input::GetTouch(i);
        // The mouse's touch is skipped because the mouse was already checked under its own pointer
        // id, and its finger id 0 could name a real finger.
        if (!t.fromMouse && presses(t.fingerId)) {
            return true;
        }
    }
    return false;
}

void KeyButton::send(PointerHook hook) {
    PointerEventData data;
    data.pointerId = kKeyPointerId;
    if (const RectTransform* rect = GetComponent<RectTransform>()) {
        data.position = data.pressPosition = rect->worldRect().center();
    }
    data.pointerPress = gameObject();
    data.rawPointerPress = gameObject();
    data.pointerEnter = gameObject();
    // True for Down alone, so handlers of Up see the press as ended.
    data.pressed = hook == PointerHook::Down;
    data.eligibleForClick = true;
    data.clickCount = 1;
    execute(gameObject(), hook, data);
}

void KeyButton::click() {
    if (Button* button = GetComponent<Button>()) {
        button->onClick.Invoke();
    }
}

void KeyButton::Update() {
    if (!hold) {
        // claim comes last because it records the use: a covered or inactive control must not take
        // the key from one that can act on it.
        if (Input::GetKeyDown(key) && canPress() && claim(key)) {
            click();
        }
        return;
    }
    const bool pointer = pressedByPointer();
    if (held_) {
        if (!Input::GetKey(key)) {
            held_ = false;
            // While a finger or the mouse still presses the control, the key's release sends
            // neither Up nor click; the press goes on under that pointer.
            if (!pointer) {
                send(PointerHook::Up);
                // Asked again after Up, since the control may have been disabled or covered while
                // the key was down or by an Up handler.
                if (canPress()) {
                    click();
                }
            }
        } else if (pointerHeld_ && !pointer) {
            // The finger's lift let go of it; the key still holds it.
            send(PointerHook::Down);
        }
    } else if (Input::GetKeyDown(key) && canPress() && claim(key)) {
        // Set even when a pointer already presses the control, so the key can take over the hold
        // once that pointer lifts.
        held_ = true;
        if (!pointer) {
            send(PointerHook::Down);
        }
    }
    // Stored last, because the lift test above compares this frame's pointer with the previous
    // frame's.
    pointerHeld_ = pointer;
}

void KeyButton::OnDisable() {
    // A hidden control hears nothing more: the key's press ends with it.
    held_ = false;
    pointerHeld_ = false;
}

}  // namespace eng
