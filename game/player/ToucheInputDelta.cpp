/*
 * Turns the motion of one pointer, a finger or the mouse, into look deltas. A start call picks the
 * pointer and stores its position; each GetTouchDelta call then measures from the stored position
 * and moves it up to the present one, so a second reader would take motion away from the first. A
 * start during a drag is ignored until TouchEnd has freed the tracker.
 */
#include "game/player/ToucheInputDelta.h"

#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "game/core/RecordText.h"

void ToucheInputDelta::Init(float sensitivity) {
    sensitivity_ = sensitivity;
    refreshScales();
}

void ToucheInputDelta::refreshScales() {
    const eng::Device& device = eng::Engine::instance().device();
    // A screen of 1920 by 1080 gives 1080 / 1920 = 0.5625; the test keeps a zero width from
    // dividing and falls back to 1.
    divs_ = device.screenWidth() > 0
                ? static_cast<float>(device.screenHeight()) / static_cast<float>(device.screenWidth())
                : 1.0f;
    const float width = mainCanvas ? mainCanvas->rect().width : 0.0f;
    // Without a canvas (or before its layout) there is nothing to scale by: the drag turns nothing.
    mouseSensity_ = width > 0 ? sensitivity_ / width : 0.0f;
}

void ToucheInputDelta::TouchStart() {
    if (isTouch) {
        return;
    }
    touchId_ = -1;
    isTouch = true;
    for (int i = 0; i < eng::Input::touchCount(); ++i) {
        const eng::Touch touch = eng::Input::GetTouch(i);
        if (touch.phase == eng::TouchPhase::Began) {
            touchId_ = touch.fingerId;
            lastPosition_ = touch.position;
            // The window may have been resized since the sensitivity was set.
            refreshScales();
            return;
        }
    }
}

void ToucheInputDelta::MouseStart() {
    if (isTouch) {
        return;
    }
    isTouch = true;
    touchId_ = kMouseLook;
    lastPosition_ = eng::Input::mousePosition();
    refreshScales();
}

void ToucheInputDelta::TouchEnd() {
    touchId_ = -1;
    isTouch = false;
}

eng::Vector2 ToucheInputDelta::GetTouchDelta() {
    if (!isTouch) {
        return Zero;
    }
    // The mouse is not in the touch list, so it is handled before the search by finger id.
    if (touchId_ == kMouseLook) {
        return GetDelta(eng::Input::mousePosition());
    }
    for (int i = 0; i < eng::Input::touchCount(); ++i) {
        const eng::Touch touch = eng::Input::GetTouch(i);
        if (touch.fingerId == touchId_ &&
            (touch.phase == eng::TouchPhase::Moved || touch.phase == eng::TouchPhase::Stationary)) {
            return GetDelta(touch.position);
        }
    }
    return Zero;
}

eng::Vector2 ToucheInputDelta::GetDelta(eng::Vector2 position) {
    // With a sensitivity of 200 and a canvas 800 wide the factor is 0.25, so a move of (40, 40)
    // gives (10, 10), and an aspect of 0.5625 makes it (10, 5.625).
    const eng::Vector2 d = (position - lastPosition_) * mouseSensity_;
    lastPosition_ = position;
    return {d.x, d.y * divs_};
}

bool eng::FieldTraits<ToucheInputDelta>::parse(const FieldInput& in, ToucheInputDelta& out,
                                               const RefResolver& resolver, std::string& error) {
    // Read into a local first, so a failed read leaves the caller's tracker as it was; a good one
    // also resets its drag state.
    ToucheInputDelta value;
    if (!RecordText::readRefs(in, "touch tracker",
                              {RecordText::ref("mainCanvas", resolver, value.mainCanvas)}, error)) {
        return false;
    }
    out = value;
    return true;
}

std::string eng::FieldTraits<ToucheInputDelta>::format(const ToucheInputDelta&) {
    return {};
}
