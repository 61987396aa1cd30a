/*
 * Turns pointer presses into writes to a virtual axis, which is looked up by name on each event,
 * so the button drives whichever axis holds that name at the moment.
 */
#include "engine/input/AxisTouchButton.h"

#include "engine/input/CrossPlatformInputManager.h"

namespace eng {

ENGINE_REGISTER_COMPONENT(AxisTouchButton, Component)

void AxisTouchButton::reflect(Reflector& r) {
    r.field("axisName", &AxisTouchButton::axisName).field("axisValue", &AxisTouchButton::axisValue);
}

std::shared_ptr<VirtualAxis> AxisTouchButton::axis() {
    return CrossPlatformInputManager::VirtualAxisReference(axisName);
}

void AxisTouchButton::OnEnable() {
    if (!CrossPlatformInputManager::AxisExists(axisName)) {
        own_ = std::make_shared<VirtualAxis>(axisName);
        CrossPlatformInputManager::RegisterVirtualAxis(own_);
    }
}

void AxisTouchButton::OnDisable() {
    // Zeroed before the removal, since the lookup by name fails once the axis is unregistered. An
    // axis somebody else registered stays, and must not keep a held press's value.
    if (auto a = axis()) {
        a->Update(0);
    }
    if (own_) {
        own_->Remove();
        own_.reset();
    }
}

void AxisTouchButton::OnPointerDown(PointerEventData&) {
    if (auto a = axis()) {
        a->Update(axisValue);
    }
}

void AxisTouchButton::OnPointerUp(PointerEventData&) {
    if (auto a = axis()) {
        a->Update(0);
    }
}

}  // namespace eng
