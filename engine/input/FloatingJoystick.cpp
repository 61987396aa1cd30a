/*
 * Turns one finger's press, drag and release into stick input, and keeps the base and knob
 * graphics in step with it. Pointer positions are converted to the area's local units for the
 * stick, which works out the knob's offset; that offset is scaled back to place the knob on the
 * screen. Pointer release, focus loss and disabling all let go through release().
 */
#include "engine/input/FloatingJoystick.h"

#include "engine/core/GameObject.h"
#include "engine/input/VirtualJoystick.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace eng {

ENGINE_REGISTER_COMPONENT(FloatingJoystick, Component)

void FloatingJoystick::reflect(Reflector& r) {
    r.field("stickBase", &FloatingJoystick::stickBase)
        .field("knob", &FloatingJoystick::knob)
        .field("radius", &FloatingJoystick::radius)
        .field("deadZone", &FloatingJoystick::deadZone)
        .field("horizontalAxis", &FloatingJoystick::horizontalAxis)
        .field("verticalAxis", &FloatingJoystick::verticalAxis)
        .method("release", &FloatingJoystick::release);
}

// Defined here, where VirtualJoystick is a complete type, because the unique_ptr member needs that
// to delete it.
FloatingJoystick::FloatingJoystick() = default;
FloatingJoystick::~FloatingJoystick() = default;

bool FloatingJoystick::pressed() const {
    return stick_ && stick_->pressed();
}

Vector2 FloatingJoystick::value() const {
    return stick_ ? stick_->value() : Vector2::zero();
}

void FloatingJoystick::ensureStick() {
    if (stick_) {
        return;
    }
    stick_ = std::make_unique<VirtualJoystick>(
        VirtualJoystick::StickSettings{radius, deadZone, horizontalAxis, verticalAxis});
    if (GameObject* base = baseObject()) {
        base->SetActive(false);
    }
}

void FloatingJoystick::Start() {
    ensureStick();
}

void FloatingJoystick::OnEnable() {
    // The first time, Start makes it, so that fields set right after AddComponent count.
    if (started()) {
        ensureStick();
    }
}

void FloatingJoystick::OnDisable() {
    // Lets go while the stick still exists, then drops it; the next enable makes a new one from
    // the fields.
    release();
    stick_.reset();
}

// Does not wait for the pointer's release, which may not arrive while the application is in the
// background.
void FloatingJoystick::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) {
        release();
    }
}

void FloatingJoystick::release() {
    if (stick_) {
        stick_->release();
    }
    if (GameObject* base = baseObject()) {
        base->SetActive(false);
    }
}

// Null means the base is left alone: neither shown, hidden nor moved.
GameObject* FloatingJoystick::baseObject() const {
    if (!stickBase) {
        return nullptr;
    }
    // Hiding the area itself (or what holds it) would switch the stick off with it.
    for (const GameObject* o = gameObject(); o; o = o->parent()) {
        if (o == stickBase->gameObject()) {
            return nullptr;
        }
    }
    return stickBase->gameObject();
}

Vector2 FloatingJoystick::toArea(Vector2 screen) const {
    const RectTransform* area = GetComponent<RectTransform>();
    // Without a RectTransform the screen position is used as it is, and showStick then leaves the
    // knob where it stands.
    return area ? area->screenToLocal(screen) : screen;
}

void FloatingJoystick::OnPointerDown(PointerEventData& event) {
    ensureStick();
    if (stick_->pressed()) {
        return;  // a second finger
    }
    stick_->pointerDown(event.pointerId, toArea(event.position));
    pressScreen_ = event.position;
    if (GameObject* base = baseObject()) {
        base->SetActive(true);
        stickBase->setPosition(pressScreen_);
    }
    // Comes after the base has moved, so that a knob parented to the base still ends up at its own
    // place.
    showStick();
}

void FloatingJoystick::OnDrag(PointerEventData& event) {
    if (stick_) {
        stick_->drag(event.pointerId, toArea(event.position));
        showStick();
    }
}

void FloatingJoystick::OnPointerUp(PointerEventData& event) {
    if (!stick_) {
        return;
    }
    stick_->pointerUp(event.pointerId);
    if (!stick_->pressed()) {
        release();
    }
}

void FloatingJoystick::showStick() {
    const RectTransform* area = GetComponent<RectTransform>();
    if (knob && area) {
        // The offset is in the area's units: with a press at (300, 200), an offset of (50, 0) and
        // a world scale of 2, the knob goes to (400, 200). Callers make sure that stick_ exists.
        const Vector2 offset = stick_->knobOffset();
        const Vector2 scale = area->worldScale();
        knob->setPosition(pressScreen_ + Vector2{offset.x * scale.x, offset.y * scale.y});
    }
}

}  // namespace eng
