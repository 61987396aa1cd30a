/*
 * Passes left-button presses and releases on to the two reflected events, which Awake ties to this
 * component's own object.
 */
#include "engine/ui/EventTrigger.h"

#include "engine/ui/EventSystem.h"

namespace eng {

ENGINE_REGISTER_COMPONENT(EventTrigger, Component)

void EventTrigger::reflect(Reflector& r) {
    r.field("onPointerDown", &EventTrigger::onPointerDown).field("onPointerUp", &EventTrigger::onPointerUp);
}

void EventTrigger::Awake() {
    onPointerDown.setOwner(gameObject());
    onPointerUp.setOwner(gameObject());
}

void EventTrigger::OnPointerDown(PointerEventData& event) {
    // Presses of the other buttons end here, so methods bound in content never see them.
    if (event.button == InputButton::Left) {
        onPointerDown.Invoke();
    }
}

void EventTrigger::OnPointerUp(PointerEventData& event) {
    if (event.button == InputButton::Left) {
        onPointerUp.Invoke();
    }
}

}  // namespace eng
