#pragma once

#include "engine/ui/Selectable.h"
#include "engine/math/Vector2.h"

namespace eng {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

template <>
struct EnumNames<SliderDirection> {
    static constexpr std::pair<const char*, SliderDirection> entries[] = {
        {"LeftToRight", SliderDirection::LeftToRight},
        {"RightToLeft", SliderDirection::RightToLeft},
        {"BottomToTop", SliderDirection::BottomToTop},
        {"TopToBottom", SliderDirection::TopToBottom}};
};

// The fraction of a rect's span a pointer is at along a direction, clamped to [0, 1].
float fractionAlong(const RectTransform& area, Vector2 screenPoint, SliderDirection direction);

// A value between a minimum and a maximum, shown by a fill rect and a handle and set by pressing or
// dragging along its direction.
class Slider : public Selectable {
    ENGINE_COMPONENT(Slider)
public:
    static void reflect(Reflector& r);

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    UIEvent<float> onValueChanged;

    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    void setMinValue(float v);
    void setMaxValue(float v);
    bool wholeNumbers() const { return wholeNumbers_; }
    void setWholeNumbers(bool v);
    float value() const { return value_; }
    void setValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void setNormalizedValue(float v);

    void Awake() override;
    void OnEnable() override;
    void OnPointerDown(PointerEventData& event) override;
    void OnDrag(PointerEventData& event) override;

private:
    void set(float v, bool notify);
    float clampValue(float v) const;
    void updateVisuals();
    void setFromPointer(Vector2 screen);

    float minValue_ = 0;
    float maxValue_ = 1;
    bool wholeNumbers_ = false;
    float value_ = 0;
};

// A handle of a size (a fraction of the track) at a value in [0, 1]; scroll views drive it.
class Scrollbar : public Selectable {
    ENGINE_COMPONENT(Scrollbar)
public:
    static void reflect(Reflector& r);

    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    int numberOfSteps = 0;
    UIEvent<float> onValueChanged;

    float value() const { return value_; }
    void setValue(float v);
    void SetValueWithoutNotify(float v);
    float size() const { return size_; }
    void setSize(float s);

    void Awake() override;
    void OnEnable() override;
    void OnBeginDrag(PointerEventData& event) override;
    void OnDrag(PointerEventData& event) override;

private:
    void set(float v, bool notify);
    void updateVisuals();
    float value_ = 0;
    float size_ = 0.2f;
    float grabOffset_ = 0;
};

}  // namespace eng
