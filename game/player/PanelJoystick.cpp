#include "game/player/PanelJoystick.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/FloatingJoystick.h"

ENGINE_REGISTER_COMPONENT(PanelJoystick, eng::Component)

void PanelJoystick::reflect(eng::Reflector& r) {
    r.field("basejoystick", &PanelJoystick::basejoystick)
        .field("joystick", &PanelJoystick::joystick)
        .method("PointerUp", &PanelJoystick::PointerUp);
}

void PanelJoystick::OnPointerDown(eng::PointerEventData& event) {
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
    if (joystick) {
        joystick->OnDrag(event);
    }
}

void PanelJoystick::OnPointerUp(eng::PointerEventData&) {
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
        CancelInvoke("PointerUp");
        PointerUp();
    }
}
