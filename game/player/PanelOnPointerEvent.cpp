/*
 * Starts and stops camera look from two sources that share toucheInputDeltaMy. Pointer events on
 * this object drive the touch look and are also passed to the interaction panels on show. Update
 * polls the look mouse button for the mouse look. While the mouse is being followed, the pointer
 * events are ignored, so only Update can end that look.
 */
#include "game/player/PanelOnPointerEvent.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "game/animals/PanelInteractionRide.h"
#include "game/core/Events.h"
#include "game/core/MyGameManager.h"
#include "game/core/SceneController.h"
#include "game/core/WorldEvents.h"
#include "game/player/PanelInteraction.h"
#include "game/player/PanelJoystick.h"

ENGINE_REGISTER_COMPONENT(PanelOnPointerEvent, eng::Component)

void PanelOnPointerEvent::reflect(eng::Reflector& r) {
    r.field("toucheInputDeltaMy", &PanelOnPointerEvent::toucheInputDeltaMy);
}

void PanelOnPointerEvent::Start() {
    toucheInputDeltaMy.Init(static_cast<float>(MyGameManager::cameraSesitivity()));
    Events::instance().AddListener(this, &PanelOnPointerEvent::OnCameraSesitivity);
    listening_ = true;
}

bool PanelOnPointerEvent::overTheView(eng::Vector2 screen) const {
    const std::vector<eng::RaycastResult> hits = eng::EventSystem::RaycastAll(screen);
    // Nothing under the cursor counts as the open view.
    if (hits.empty()) {
        return true;
    }
    const eng::GameObject* handler =
        eng::eventHandlerFor(hits.front().gameObject.get(), eng::PointerHook::Down);
    // Only the first hit is judged, by the object that would handle a press on it. The joystick's
    // area counts as view too, so a look can start over it.
    return handler == gameObject() || (handler && handler->GetComponent<PanelJoystick>());
}

void PanelOnPointerEvent::Update() {
    if (toucheInputDeltaMy.followsMouse()) {
        // Polling the button ends the look wherever the cursor is at that moment, even over
        // another panel.
        if (!eng::Input::GetMouseButton(kLookMouseButton)) {
            toucheInputDeltaMy.TouchEnd();
            onPointerDown = false;
        }
        return;
    }
    // The isTouch test keeps the mouse from taking over a look already begun by touch.
    if (!toucheInputDeltaMy.isTouch && eng::Input::GetMouseButtonDown(kLookMouseButton) &&
        overTheView(eng::Input::mousePosition())) {
        onPointerDown = true;
        toucheInputDeltaMy.MouseStart();
    }
}

void PanelOnPointerEvent::OnDestroy() {
    if (listening_) {
        Events::instance().RemoveListener(this, &PanelOnPointerEvent::OnCameraSesitivity);
    }
}

void PanelOnPointerEvent::OnCameraSesitivity(EventCameraSesitivity& e) {
    // A changed setting takes effect at once through the same Init call as in Start.
    toucheInputDeltaMy.Init(static_cast<float>(e.sesitivity));
}

void PanelOnPointerEvent::OnPointerDown(eng::PointerEventData& event) {
    if (toucheInputDeltaMy.followsMouse()) {
        return;  // the right button's look goes on; a left press now neither selects nor looks
    }
    onPointerDown = true;
    SceneController* hud = SceneController::instance;
    // The HUD, the panel or both may be absent, and a hidden panel gets no press.
    if (PanelInteraction* panel = hud ? hud->panelInteraction.get() : nullptr; panel && panel->isShow) {
        panel->OnPointerDown(event);
    }
    if (PanelInteractionRide* ride = hud ? hud->panelInteractionRide.get() : nullptr; ride && ride->isShow) {
        ride->OnPointerDown(event);
    }
    toucheInputDeltaMy.TouchStart();
}

void PanelOnPointerEvent::OnPointerUp(eng::PointerEventData&) {
    if (toucheInputDeltaMy.followsMouse()) {
        // Lifting another button must not stop the mouse look.
        return;
    }
    onPointerDown = false;
    toucheInputDeltaMy.TouchEnd();
}
