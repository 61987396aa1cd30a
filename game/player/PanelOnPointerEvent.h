#pragma once

#include "engine/core/Component.h"
#include "game/player/ToucheInputDelta.h"

class EventCameraSesitivity;

// The HUD's look surface: a drag over it turns the camera, and a press also reaches the target
// selection of the interaction panel shown (on foot or riding). With the mouse, a drag with the right
// button that starts over the view (this surface or the stick's area, no other control) turns the
// camera too, and never moves the stick or selects.
class PanelOnPointerEvent : public eng::Component {
    ENGINE_COMPONENT(PanelOnPointerEvent)
public:
    static void reflect(eng::Reflector& r);

    // The surface is pressed.
    bool onPointerDown = false;
    ToucheInputDelta toucheInputDeltaMy;

    static constexpr int kLookMouseButton = 1;  // the right button

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnPointerDown(eng::PointerEventData& event) override;
    void OnPointerUp(eng::PointerEventData& event) override;

private:
    bool overTheView(eng::Vector2 screen) const;
    void OnCameraSesitivity(EventCameraSesitivity& e);
    bool listening_ = false;
};
