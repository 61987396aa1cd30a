#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class FloatingJoystick;
class Transform;
}  // namespace eng

// The floating stick's touch area: it shows the stick's base under the finger and passes the press
// and the drag to the joystick. A lift lets go only 0.1 s later, so a quick re-touch keeps the stick.
class PanelJoystick : public eng::Component {
    ENGINE_COMPONENT(PanelJoystick)
public:
    static void reflect(eng::Reflector& r);

    static constexpr float kReleaseDelay = 0.1f;

    // The stick's visible base.
    eng::Ref<eng::Transform> basejoystick;
    // Writes the axes "Horizontal" and "Vertical"; it must not be a raycast target itself, or it
    // would hear the lift at once.
    eng::Ref<eng::FloatingJoystick> joystick;
    // The stick is shown.
    bool isShow = false;

    // Lets go: axes to zero, base hidden.
    void PointerUp();

    void OnPointerDown(eng::PointerEventData& event) override;
    void OnDrag(eng::PointerEventData& event) override;
    void OnPointerUp(eng::PointerEventData& event) override;
    void OnApplicationFocus(bool hasFocus) override;
};
