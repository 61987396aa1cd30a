#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace eng {

class RectTransform;
class VirtualJoystick;

// The on-screen floating stick. Its object is the touch area (it needs a raycast target on it or
// below it): a press there puts the stick's base under the finger and shows it, dragging moves the
// knob up to `radius` from the centre and feeds the two named axes, and the release hides the base
// and sets the axes back to 0. Radius and positions are in units of the area's rect, so the stick
// keeps its size on the screen as the canvas scales. A HUD panel that wants its own timing (a short
// grace before letting go) can pass its events here and call release() itself.
class FloatingJoystick : public Component {
    ENGINE_COMPONENT(FloatingJoystick)
public:
    static void reflect(Reflector& r);

    FloatingJoystick();
    ~FloatingJoystick() override;

    Ref<RectTransform> stickBase;  // shown under the finger while pressed
    Ref<RectTransform> knob;       // placed at the stick's offset from the base
    float radius = 100;
    float deadZone = 0.1f;
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";

    bool pressed() const;
    // Each component -1 to 1, as the axes read it.
    Vector2 value() const;
    // Lets go: axes to 0, base hidden.
    void release();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnPointerDown(PointerEventData& event) override;
    void OnDrag(PointerEventData& event) override;
    void OnPointerUp(PointerEventData& event) override;

private:
    void ensureStick();
    Vector2 toArea(Vector2 screen) const;
    // The base's object, unless it is the area or holds it.
    GameObject* baseObject() const;
    void showStick();

    // Made at Start (and on each later enable) from the fields as they are then; it registers the
    // axes, and they go away with it when the stick is disabled.
    std::unique_ptr<VirtualJoystick> stick_;
    Vector2 pressScreen_;
};

}  // namespace eng
