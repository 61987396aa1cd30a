/*
 * Turns a time fraction into an eased one and maps curves to names and back. evaluate settles the
 * ends itself, then picks a path: back and elastic curves with a changed shape go to the local
 * formulas, the rest to tweeny. A new curve needs an enumerator, a row in kNames and a case in
 * tweenyCurve.
 */
#include "engine/fx/Ease.h"

#include <tweeny/easing.h>

#include <array>
#include <cmath>
#include <utility>

#include "engine/core/Utf8.h"
#include "engine/math/Mathf.h"

namespace eng {

namespace {

// Searched in both directions; an enumerator without a row would be called "Linear" by easeName
// and be unknown to easeFromName.
constexpr std::array<std::pair<Ease, std::string_view>, 31> kNames{{
    {Ease::Linear, "Linear"},
    {Ease::InSine, "InSine"},
    {Ease::OutSine, "OutSine"},
    {Ease::InOutSine, "InOutSine"},
    {Ease::InQuad, "InQuad"},
    {Ease::OutQuad, "OutQuad"},
    {Ease::InOutQuad, "InOutQuad"},
    {Ease::InCubic, "InCubic"},
    {Ease::OutCubic, "OutCubic"},
    {Ease::InOutCubic, "InOutCubic"},
    {Ease::InQuart, "InQuart"},
    {Ease::OutQuart, "OutQuart"},
    {Ease::InOutQuart, "InOutQuart"},
    {Ease::InQuint, "InQuint"},
    {Ease::OutQuint, "OutQuint"},
    {Ease::InOutQuint, "InOutQuint"},
    {Ease::InExpo, "InExpo"},
    {Ease::OutExpo, "OutExpo"},
    {Ease::InOutExpo, "InOutExpo"},
    {Ease::InCirc, "InCirc"},
    {Ease::OutCirc, "OutCirc"},
    {Ease::InOutCirc, "InOutCirc"},
    {Ease::InElastic, "InElastic"},
    {Ease::OutElastic, "OutElastic"},
    {Ease::InOutElastic, "InOutElastic"},
    {Ease::InBack, "InBack"},
    {Ease::OutBack, "OutBack"},
    {Ease::InOutBack, "InOutBack"},
    {Ease::InBounce, "InBounce"},
    {Ease::OutBounce, "OutBounce"},
    {Ease::InOutBounce, "InOutBounce"},
}};

// With 0 and 1 as start and end values, the curve's result is the eased fraction itself.
template <class Curve>
float run(const Curve& curve, float t) {
    return curve.run(t, 0.0f, 1.0f);
}

// The fixed-shape curves come from tweeny.
float tweenyCurve(Ease ease, float t) {
    using E = tweeny::easing;
    switch (ease) {
        case Ease::Linear:
            return run(E::linear, t);
        case Ease::InSine:
            return run(E::sinusoidalIn, t);
        case Ease::OutSine:
            return run(E::sinusoidalOut, t);
        case Ease::InOutSine:
            return run(E::sinusoidalInOut, t);
        case Ease::InQuad:
            return run(E::quadraticIn, t);
        case Ease::OutQuad:
            return run(E::quadraticOut, t);
        case Ease::InOutQuad:
            return run(E::quadraticInOut, t);
        case Ease::InCubic:
            return run(E::cubicIn, t);
        case Ease::OutCubic:
            return run(E::cubicOut, t);
        case Ease::InOutCubic:
            return run(E::cubicInOut, t);
        case Ease::InQuart:
            return run(E::quarticIn, t);
        case Ease::OutQuart:
            return run(E::quarticOut, t);
        case Ease::InOutQuart:
            return run(E::quarticInOut, t);
        case Ease::InQuint:
            return run(E::quinticIn, t);
        case Ease::OutQuint:
            return run(E::quinticOut, t);
        case Ease::InOutQuint:
            return run(E::quinticInOut, t);
        case Ease::InExpo:
            return run(E::exponentialIn, t);
        case Ease::OutExpo:
            return run(E::exponentialOut, t);
        case Ease::InOutExpo:
            return run(E::exponentialInOut, t);
        case Ease::InCirc:
            return run(E::circularIn, t);
        case Ease::OutCirc:
            return run(E::circularOut, t);
        case Ease::InOutCirc:
            return run(E::circularInOut, t);
        case Ease::InElastic:
            return run(E::elasticIn, t);
        case Ease::OutElastic:
            return run(E::elasticOut, t);
        case Ease::InOutElastic:
            return run(E::elasticInOut, t);
        case Ease::InBack:
            return run(E::backIn, t);
        case Ease::OutBack:
            return run(E::backOut, t);
        case Ease::InOutBack:
            return run(E::backInOut, t);
        case Ease::InBounce:
            return run(E::bounceIn, t);
        case Ease::OutBounce:
            return run(E::bounceOut, t);
        case Ease::InOutBounce:
            return run(E::bounceInOut, t);
    }
    // Reached only with a value outside the enumeration, which then eases linearly.
    return t;
}

// tweeny's back and elastic curves have fixed shapes; these are the same equations with the shape
// as parameters, used when a tween asks for another shape.
float back(Ease ease, float t, float s) {
    switch (ease) {
        case Ease::InBack:
            // A larger s dips further below 0, and s = 0 leaves a plain cubic. At t = 0.5 with s =
            // 3 this is 0.25 * (4 * 0.5 - 3) = -0.25; OutBack mirrors it and gives 1.25.
            return t * t * ((s + 1) * t - s);
        case Ease::OutBack: {
            const float u = t - 1;
            return u * u * ((s + 1) * u + s) + 1;
        }
        default: {
            // InOutBack joins two half-size curves at 0.5. At t = 0.25 with s = 2, s becomes 3.05
            // and u is 0.5, giving 0.5 * 0.25 * (4.05 * 0.5 - 3.05), about -0.128.
            s *= 1.525f;
            float u = t * 2;
            if (u < 1) {
                return 0.5f * (u * u * ((s + 1) * u - s));
            }
            u -= 2;
            return 0.5f * (u * u * ((s + 1) * u + s) + 2);
        }
    }
}

float elastic(Ease ease, float t, float amplitude, float period) {
    constexpr float kTwoPi = 2 * Mathf::PI;
    if (ease == Ease::InOutElastic) {
        period *= 1.5f;
    }
    // Keeps the divisions by period off zero; a zero or negative period becomes 0.0001.
    period = std::max(period, 1e-4f);
    const float a = std::max(amplitude, 1.0f);
    // Shifts the wave so that a * wave(0) is -1, which puts OutElastic at 0 for t = 0 and
    // InElastic at 1 for t = 1. With a = 1 the shift is a quarter period, with a = 2 a twelfth.
    // Since a is at least 1, 1 / a stays within asin's range.
    const float s = period / kTwoPi * std::asin(1 / a);
    auto wave = [&](float u) { return std::sin((u - s) * kTwoPi / period); };
    switch (ease) {
        case Ease::InElastic: {
            // The swing grows from a factor of 2^-10 at the start to 1 at the end. The formula
            // need not reach 0 at t = 0, because evaluate answers that itself.
            const float u = t - 1;
            return -(a * std::exp2(10 * u) * wave(u));
        }
        case Ease::OutElastic:
            return a * std::exp2(-10 * t) * wave(t) + 1;
        default: {
            // The halves meet at 0.5 where u is 0: the first tends to -0.5 * -1, the second gives
            // -1 * 0.5 + 1.
            const float u = t * 2 - 1;
            if (u < 0) {
                return -0.5f * (a * std::exp2(10 * u) * wave(u));
            }
            return a * std::exp2(-10 * u) * wave(u) * 0.5f + 1;
        }
    }
}

bool isBack(Ease e) {
    return e == Ease::InBack || e == Ease::OutBack || e == Ease::InOutBack;
}
bool isElastic(Ease e) {
    return e == Ease::InElastic || e == Ease::OutElastic || e == Ease::InOutElastic;
}

}  // namespace

float EaseCurve::evaluate(float t) const {
    // Negated because comparisons with NaN are false, so a plain t <= 0 would let it through.
    if (!(t > 0)) {
        return 0;  // NaN too
    }
    if (t >= 1) {
        return 1;
    }
    // An untouched default compares equal and stays with tweeny; another value, however close,
    // takes the local formula.
    if (isBack(ease) && overshoot != kDefaultOvershoot) {
        return back(ease, t, overshoot);
    }
    if (isElastic(ease) && (amplitude != kDefaultAmplitude || period != kDefaultPeriod)) {
        return elastic(ease, t, amplitude, period);
    }
    return tweenyCurve(ease, t);
}

std::optional<Ease> easeFromName(std::string_view name) {
    for (const auto& [ease, text] : kNames) {
        if (equalsIgnoringCase(text, name)) {
            return ease;
        }
    }
    return std::nullopt;
}

// The view points at a string literal, so it stays valid for the whole run. A value outside the
// enumeration reads as "Linear", in line with how tweenyCurve eases it.
std::string_view easeName(Ease ease) {
    for (const auto& [e, text] : kNames) {
        if (e == ease) {
            return text;
        }
    }
    return "Linear";
}

}  // namespace eng
