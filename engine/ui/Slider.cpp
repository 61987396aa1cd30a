/*
 * Two controls that turn pointer positions into values and show values by moving the anchors of
 * child rects. fractionAlong leads from a screen point to a fraction of the track, and span leads
 * from fractions back to anchors; both flip for the reversed directions, so the rest of the code
 * can count from the start. In both classes set() limits the value, stops if nothing changed,
 * updates the visuals and then raises the event if asked to. Slider puts its value where the
 * pointer is, while Scrollbar keeps the distance between pointer and handle found when the drag
 * began.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace eng {

ENGINE_REGISTER_COMPONENT(Slider, Selectable)
ENGINE_REGISTER_COMPONENT(Scrollbar, Selectable)

namespace {
bool vertical(SliderDirection d) {
    return d == SliderDirection::BottomToTop || d == SliderDirection::TopToBottom;
}
bool reversed(SliderDirection d) {
    return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom;
}
// Places a rect between two fractions of its parent along the direction.
void span(RectTransform& rt, SliderDirection d, float from, float to) {
    // The anchors across the direction are read and written back unchanged.
    Vector2 min = rt.anchorMin(), max = rt.anchorMax();
    if (reversed(d)) {
        // Swapping the ends while flipping keeps from at or below to: 0 to 0.3 becomes 0.7 to 1.
        // The pair is built before either is assigned, so both use the old values.
        std::tie(from, to) = std::pair(1 - to, 1 - from);
    }
    if (vertical(d)) {
        min.y = from;
        max.y = to;
    } else {
        min.x = from;
        max.x = to;
    }
    rt.setAnchorMin(min);
    rt.setAnchorMax(max);
}
}  // namespace

float fractionAlong(const RectTransform& area, Vector2 screenPoint, SliderDirection direction) {
    const Rect r = area.rect();
    const Vector2 local = area.screenToLocal(screenPoint);
    // In a rect 200 wide starting at x = -100, a local x of 50 gives 0.75, or 0.25 when reversed.
    // A rect without extent counts as 0 before the flip.
    float t = vertical(direction) ? (r.height > 0 ? (local.y - r.y) / r.height : 0)
                                  : (r.width > 0 ? (local.x - r.x) / r.width : 0);
    t = std::clamp(t, 0.0f, 1.0f);
    return reversed(direction) ? 1 - t : t;
}

void Slider::reflect(Reflector& r) {
    r.field("fillRect", &Slider::fillRect)
        .field("handleRect", &Slider::handleRect)
        .field("direction", &Slider::direction)
        .field("minValue", &Slider::minValue_)
        .field("maxValue", &Slider::maxValue_)
        .field("wholeNumbers", &Slider::wholeNumbers_)
        .field("value", &Slider::value_)
        .field("onValueChanged", &Slider::onValueChanged);
}

void Slider::Awake() {
    Selectable::Awake();
    onValueChanged.setOwner(gameObject());
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // The reflected fields can hold a value outside the range. It is corrected here without
    // raising the event.
    value_ = clampValue(value_);
    updateVisuals();
}

float Slider::clampValue(float v) const {
    // std::clamp lets NaN through, and as NaN equals nothing, set() would then take each call for
    // a change.
    if (std::isnan(v)) {
        v = minValue_;
    }
    // std::clamp needs its bounds in order, and the minimum may be set above the maximum.
    const float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
    v = std::clamp(v, lo, hi);
    return wholeNumbers_ ? std::round(v) : v;
}

void Slider::setMinValue(float v) {
    minValue_ = v;
    set(value_, true);
    updateVisuals();
}
void Slider::setMaxValue(float v) {
    maxValue_ = v;
    set(value_, true);
    // Needed even when set() returned early: a value of 5 stays 5 when the maximum goes from 10 to
    // 20, but its handle moves from 0.5 to 0.25.
    updateVisuals();
}
void Slider::setWholeNumbers(bool v) {
    wholeNumbers_ = v;
    set(value_, true);
    updateVisuals();
}

void Slider::setValue(float v) {
    set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    set(v, false);
}

void Slider::set(float v, bool notify) {
    const float clamped = clampValue(v);
    // Stopping here also ends the loop when a listener sets the same value again.
    if (clamped == value_) {
        return;
    }
    value_ = clamped;
    updateVisuals();
    if (notify) {
        onValueChanged.Invoke(value_);
    }
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero. A reversed one works: 7 between 10 and 0 gives -3 / -10
    // = 0.3.
    return maxValue_ == minValue_ ? 0 : std::clamp((value_ - minValue_) / (maxValue_ - minValue_), 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float v) {
    setValue(minValue_ + (maxValue_ - minValue_) * std::clamp(v, 0.0f, 1.0f));
}

void Slider::updateVisuals() {
    const float t = normalizedValue();
    if (RectTransform* fill = fillRect.get()) {
        span(*fill, direction, 0, t);
    }
    if (RectTransform* handle = handleRect.get()) {
        // Both anchors meet at one point, so the handle's extent along the track does not come
        // from them.
        span(*handle, direction, t, t);
    }
}

void Slider::setFromPointer(Vector2 screen) {
    // The track is the handle's (or the fill's) parent, which spans the whole range.
    RectTransform* part = handleRect ? handleRect.get() : fillRect.get();
    RectTransform* area = part ? part->parentRect() : nullptr;
    if (!area) {
        area = GetComponent<RectTransform>();
    }
    if (area) {
        setNormalizedValue(fractionAlong(*area, screen, direction));
    }
}

void Slider::OnPointerDown(PointerEventData& event) {
    // Sets the pressed state first; the value then jumps to the pointer without waiting for a
    // drag.
    Selectable::OnPointerDown(event);
    if (IsActive() && IsInteractable() && event.button == InputButton::Left) {
        setFromPointer(event.position);
    }
}

void Slider::OnDrag(PointerEventData& event) {
    if (IsActive() && IsInteractable() && event.button == InputButton::Left) {
        setFromPointer(event.position);
    }
}

void Scrollbar::reflect(Reflector& r) {
    r.field("handleRect", &Scrollbar::handleRect)
        .field("direction", &Scrollbar::direction)
        .field("value", &Scrollbar::value_)
        .field("size", &Scrollbar::size_)
        .field("numberOfSteps", &Scrollbar::numberOfSteps)
        .field("onValueChanged", &Scrollbar::onValueChanged);
}

void Scrollbar::Awake() {
    Selectable::Awake();
    onValueChanged.setOwner(gameObject());
}

void Scrollbar::OnEnable() {
    Selectable::OnEnable();
    updateVisuals();
}

void Scrollbar::setValue(float v) {
    set(v, true);
}
void Scrollbar::SetValueWithoutNotify(float v) {
    set(v, false);
}

void Scrollbar::set(float v, bool notify) {
    v = std::isnan(v) ? 0 : std::clamp(v, 0.0f, 1.0f);
    if (numberOfSteps > 1) {
        // Snaps to evenly spaced stops that include both ends: with 5 steps, 0.6 becomes 2.4,
        // rounds to 2 and gives 0.5.
        v = std::round(v * static_cast<float>(numberOfSteps - 1)) / static_cast<float>(numberOfSteps - 1);
    }
    if (v == value_) {
        return;
    }
    value_ = v;
    updateVisuals();
    if (notify) {
        onValueChanged.Invoke(value_);
    }
}

void Scrollbar::setSize(float s) {
    size_ = std::isnan(s) ? 0 : std::clamp(s, 0.0f, 1.0f);
    updateVisuals();
}

void Scrollbar::updateVisuals() {
    if (RectTransform* handle = handleRect.get()) {
        // The value spans just the room the handle leaves, so the handle stays on the track: size
        // 0.2 at value 0.5 covers 0.4 to 0.6, and at value 1 it covers 0.8 to 1.
        const float start = value_ * (1 - size_);
        span(*handle, direction, start, start + size_);
    }
}

void Scrollbar::OnBeginDrag(PointerEventData& event) {
    // Cleared first, so that an early return leaves no offset from a previous drag.
    grabOffset_ = 0;
    RectTransform* handle = handleRect.get();
    RectTransform* area = handle ? handle->parentRect() : nullptr;
    if (!area) {
        return;
    }
    // Where on the handle it was grabbed, so that the handle does not jump to the pointer.
    const float t = fractionAlong(*area, event.pressPosition, direction);
    // Measured from the handle's middle: at value 0.5 and size 0.2 the middle is 0.5, and a press
    // at 0.55 gives 0.05.
    grabOffset_ = t - (value_ * (1 - size_) + size_ * 0.5f);
}

void Scrollbar::OnDrag(PointerEventData& event) {
    RectTransform* handle = handleRect.get();
    RectTransform* area = handle ? handle->parentRect() : nullptr;
    // A handle that fills the track has nowhere to go, and 1 - size_ would be a zero divisor
    // below.
    if (!area || !IsActive() || !IsInteractable() || size_ >= 1) {
        return;
    }
    const float t = fractionAlong(*area, event.position, direction) - grabOffset_;
    // The inverse of updateVisuals: a middle at 0.6 with size 0.2 gives 0.5 / 0.8 = 0.625. Results
    // beyond the ends are clamped in set().
    setValue((t - size_ * 0.5f) / (1 - size_));
}

}  // namespace eng
