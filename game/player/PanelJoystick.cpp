/*
 * Forwards left-button presses and drags to the joystick and shows its base while the stick is
 * held. Lifting only schedules PointerUp, and isShow stays true until that runs. Losing focus
 * releases the stick at once.
 */
#include "game/player/PanelJoystick.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/FloatingJoystick.h"
#include "engine/ui/EventSystem.h"

ENGINE_REGISTER_COMPONENT(PanelJoystick, eng::Component)

void PanelJoystick::reflect(eng::Reflector& r) {
    r.field("basejoystick", &PanelJoystick::basejoystick)
        .field("joystick", &PanelJoystick::joystick)
        .method("PointerUp", &PanelJoystick::PointerUp);
}

namespace {
// Only the first finger (the left mouse button) takes the stick; another button's drag looks.
bool movesTheStick(const eng::PointerEventData& event) {
    return event.button == eng::InputButton::Left;
}
}  // namespace

void PanelJoystick::OnPointerDown(eng::PointerEventData& event) {
    if (!movesTheStick(event)) {
        return;
    }
    // Comes before the isShow test: a touch 0.05 s after the lift must stop the pending release.
    // isShow is then still true, so the joystick gets no second press and its drag simply goes on.
    CancelInvoke("PointerUp");
    if (isShow) {
        return;
    }
    isShow = true;
    if (basejoystick) {
        basejoystick->gameObject()->SetActive(true);
    }
    if (joystick) {
        joystick->OnPointerDown(event);
    }
}

void PanelJoystick::OnDrag(eng::PointerEventData& event) {
    if (joystick && movesTheStick(event)) {
        joystick->OnDrag(event);
    }
}

void PanelJoystick::OnPointerUp(eng::PointerEventData& event) {
    if (!movesTheStick(event)) {
        return;
    }
    Invoke("PointerUp", kReleaseDelay);
}

void PanelJoystick::PointerUp() {
    isShow = false;
    if (joystick) {
        joystick->release();
    }
    if (basejoystick) {
        basejoystick->gameObject()->SetActive(false);
    }
}

void PanelJoystick::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) {
        // Without this, a release still pending could fire later and drop a newly pressed stick.
        CancelInvoke("PointerUp");
        PointerUp();
    }
}
