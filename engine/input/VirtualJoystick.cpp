/*
 * Turns one pointer's drag into a pair of axis values and feeds them to CrossPlatformInputManager.
 * pointerDown takes the pointer and sets the centre where it landed, drag moves the knob from
 * there, and pointerUp or release returns both axes to zero. Other pointers are ignored until the
 * current one is let go.
 */
#include "engine/input/VirtualJoystick.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/input/CrossPlatformInputManager.h"

namespace eng {

namespace {

// Null means another owner registered the name first; the destructor then leaves that axis alone.
std::shared_ptr<VirtualAxis> registerUnlessTaken(const std::string& name) {
    if (CrossPlatformInputManager::AxisExists(name)) {
        return nullptr;
    }
    auto axis = std::make_shared<VirtualAxis>(name);
    CrossPlatformInputManager::RegisterVirtualAxis(axis);
    return axis;
}

}  // namespace

VirtualJoystick::VirtualJoystick(StickSettings settings) : settings_(std::move(settings)) {
    // Written as a negated comparison so that NaN, which fails every comparison, is replaced too.
    if (!(settings_.radius > 0) || !std::isfinite(settings_.radius)) {
        Log::warning("joystick: radius " + std::to_string(settings_.radius) +
                     " is not positive; 100 is used");
        settings_.radius = 100;
    }
    if (!(settings_.deadZone >= 0 && settings_.deadZone < 1)) {
        Log::warning("joystick: dead zone " + std::to_string(settings_.deadZone) +
                     " is not from 0 to below 1; 0 is used");
        settings_.deadZone = 0;
    }
    horizontal_ = registerUnlessTaken(settings_.horizontalAxis);
    vertical_ = registerUnlessTaken(settings_.verticalAxis);
}

VirtualJoystick::~VirtualJoystick() {
    for (auto* axis : {&horizontal_, &vertical_}) {
        if (*axis) {
            (*axis)->Remove();
        }
    }
}

void VirtualJoystick::pointerDown(int pointerId, Vector2 position) {
    if (pointer_) {
        return;
    }
    pointer_ = pointerId;
    centre_ = position;
    moveTo(position);
}

void VirtualJoystick::drag(int pointerId, Vector2 position) {
    // With no pointer held, the empty optional equals no id, so stray drags do nothing.
    if (pointer_ == pointerId) {
        moveTo(position);
    }
}

void VirtualJoystick::pointerUp(int pointerId) {
    if (pointer_ == pointerId) {
        release();
    }
}

void VirtualJoystick::release() {
    pointer_.reset();
    knob_ = Vector2::zero();
    value_ = Vector2::zero();
    // Without this the axes would keep the last deflection after the finger lifts.
    feedAxes();
}

void VirtualJoystick::moveTo(Vector2 position) {
    Vector2 offset = position - centre_;
    const float length = offset.magnitude();
    if (!std::isfinite(length)) {
        return;  // a broken position from the window: keep the last one
    }
    // Only the knob is clamped here; length stays unclamped, which is why deflection is capped at
    // 1 below.
    if (length > settings_.radius) {
        offset = offset * (settings_.radius / length);
    }
    knob_ = offset;
    const float deflection = std::min(length / settings_.radius, 1.0f);
    // With radius 100 and dead zone 0.2, a 60 pixel pull right gives deflection 0.6, strength 0.4
    // / 0.8 = 0.5 and value (0.5, 0); 20 pixels or less gives zero.
    if (deflection <= settings_.deadZone) {
        value_ = Vector2::zero();
    } else {
        // Rescaled past the dead zone, so the value starts from 0 rather than jumping.
        const float strength = (deflection - settings_.deadZone) / (1 - settings_.deadZone);
        value_ = offset.normalized() * strength;
    }
    feedAxes();
}

void VirtualJoystick::feedAxes() {
    for (const auto& [name, v] :
         {std::pair{&settings_.horizontalAxis, value_.x}, std::pair{&settings_.verticalAxis, value_.y}}) {
        // Looked up by name at each feed, so an axis registered by someone else is driven as well,
        // and a name with no axis is skipped.
        if (auto axis = CrossPlatformInputManager::VirtualAxisReference(*name)) {
            axis->Update(v);
        }
    }
}

}  // namespace eng
