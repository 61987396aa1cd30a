/*
 * Builds tweens over one widget property by giving Tweens::To a getter, a setter, an end value and
 * a duration. The lambdas hold a plain reference to the widget, so they rely on the target pointer
 * passed first to end the tween before the widget goes away.
 */
#include "engine/ui/UiTweens.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace eng {

Tween UiTweens::AnchorMove(RectTransform& rect, Vector2 to, float seconds) {
    return Tweens::To<Vector2>(
        &rect, [&rect] { return rect.anchoredPosition(); },
        [&rect](const Vector2& p) { rect.setAnchoredPosition(p); }, to, seconds);
}

// Writes only the alpha, so red, green and blue set elsewhere meanwhile are kept. ColorTo writes
// all four channels, so both running on one graphic compete for the alpha.
Tween UiTweens::Fade(Graphic& graphic, float alpha, float seconds) {
    return Tweens::To<float>(
        &graphic, [&graphic] { return graphic.color.a; }, [&graphic](const float& a) { graphic.color.a = a; },
        alpha, seconds);
}

Tween UiTweens::Fade(CanvasGroup& group, float alpha, float seconds) {
    return Tweens::To<float>(
        &group, [&group] { return group.alpha; }, [&group](const float& a) { group.alpha = a; }, alpha,
        seconds);
}

Tween UiTweens::ColorTo(Graphic& graphic, const Color& to, float seconds) {
    return Tweens::To<Color>(
        &graphic, [&graphic] { return graphic.color; }, [&graphic](const Color& c) { graphic.color = c; }, to,
        seconds);
}

Tween UiTweens::FillAmount(Image& image, float to, float seconds) {
    return Tweens::To<float>(
        &image, [&image] { return image.fillAmount(); }, [&image](const float& f) { image.setFillAmount(f); },
        to, seconds);
}

Tween UiTweens::Value(Slider& slider, float to, float seconds) {
    return Tweens::To<float>(
        &slider, [&slider] { return slider.value(); }, [&slider](const float& v) { slider.setValue(v); }, to,
        seconds);
}

}  // namespace eng
