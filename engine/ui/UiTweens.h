#pragma once

#include "engine/fx/Tweens.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace eng {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class Slider;

// Tweens of widgets, made like the ones of Tweens (game time, OutQuad, start value read when the
// tween starts). Each has its widget as target, so Tweens::Kill(widget) stops it and destroying the
// widget kills it without touching it.
class UiTweens {
public:
    UiTweens() = delete;

    // The anchored position: moving the object's Transform would not move its rect.
    static Tween AnchorMove(RectTransform& rect, Vector2 to, float seconds);
    // The alpha of an image's or a text's colour.
    static Tween Fade(Graphic& graphic, float alpha, float seconds);
    static Tween Fade(CanvasGroup& group, float alpha, float seconds);
    static Tween ColorTo(Graphic& graphic, const Color& to, float seconds);
    // Through Image::setFillAmount, so the amount stays within 0 to 1.
    static Tween FillAmount(Image& image, float to, float seconds);
    // Through Slider::setValue: its listeners hear every step, and the value stays within its range.
    static Tween Value(Slider& slider, float to, float seconds);
};

}  // namespace eng
