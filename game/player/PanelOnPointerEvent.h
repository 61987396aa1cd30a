#pragma once

#include "engine/core/Component.h"
#include "game/player/ToucheInputDelta.h"

class EventCameraSesitivity;

// The HUD's look surface: a drag over it turns the camera, and a press also reaches the target
// selection of the interaction panel shown (on foot or riding).
class PanelOnPointerEvent : public eng::Component {
    ENGINE_COMPONENT(PanelOnPointerEvent)
public:
    static void reflect(eng::Reflector& r);

    // The surface is pressed.
    bool onPointerDown = false;
    ToucheInputDelta toucheInputDeltaMy;

    void Start() override;
    void OnDestroy() override;
    void OnPointerDown(eng::PointerEventData& event) override;
    void OnPointerUp(eng::PointerEventData& event) override;

private:
    void OnCameraSesitivity(EventCameraSesitivity& e);
    bool listening_ = false;
};
