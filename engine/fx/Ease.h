#pragma once

#include <optional>
#include <string_view>

namespace eng {

// The easing curves, named as content and code name them ("OutElastic").
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

// A curve with its shape: the overshoot of the back curves, the amplitude and period of the elastic
// ones; the other curves ignore them.
struct EaseCurve {
    static constexpr float kDefaultOvershoot = 1.70158f;
    static constexpr float kDefaultAmplitude = 1.0f;
    static constexpr float kDefaultPeriod = 0.3f;

    Ease ease = Ease::OutQuad;
    float overshoot = kDefaultOvershoot;
    // The height of the elastic swing; below 1 counts as 1, since a smaller one would not reach the end.
    float amplitude = kDefaultAmplitude;
    // The length of one elastic swing as a fraction of the tween; the in-out curve stretches it by half.
    float period = kDefaultPeriod;

    // The eased fraction of a time fraction: 0 and 1 (and anything beyond) give exactly 0 and 1, so a
    // finished tween lands on its end value; the back and elastic curves overshoot in between.
    float evaluate(float t) const;
};

// "OutElastic", "inoutquad": any letter case; nothing for a name that is not a curve.
std::optional<Ease> easeFromName(std::string_view name);
std::string_view easeName(Ease ease);

}  // namespace eng
