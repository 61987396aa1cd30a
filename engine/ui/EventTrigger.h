#pragma once

#include "engine/core/Component.h"
#include "engine/ui/UIEvent.h"

namespace eng {

// Calls content-bound methods when a pointer goes down on its object and when it comes up again:
// for controls that act while held rather than on a click.
class EventTrigger : public Component {
    ENGINE_COMPONENT(EventTrigger)
public:
    static void reflect(Reflector& r);

    UIEvent<> onPointerDown;
    UIEvent<> onPointerUp;

    void Awake() override;
    void OnPointerDown(PointerEventData& event) override;
    void OnPointerUp(PointerEventData& event) override;
};

}  // namespace eng
