/*
 * Checks the easing curves against known numbers: values half way, exact values at both ends, the
 * names in both directions, and the amplitude, period and overshoot that bend the elastic and back
 * curves. An EaseCurve is built from an Ease, may have its shape fields changed, and is then
 * evaluated at a fraction of its run.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/fx/Ease.h"

namespace {

using eng::Ease;
using eng::EaseCurve;

TEST(EaseCurves, ValuesHalfWayMatchTheirEquations) {
    const struct {
        Ease ease;
        float atHalf;
    } table[] = {
        {Ease::Linear, 0.5f},        {Ease::InQuad, 0.25f},         {Ease::OutQuad, 0.75f},
        {Ease::InOutQuad, 0.5f},     {Ease::InCubic, 0.125f},       {Ease::OutCubic, 0.875f},
        {Ease::InSine, 0.292893f},   {Ease::OutSine, 0.707107f},    {Ease::InExpo, 0.03125f},
        {Ease::OutExpo, 0.96875f},   {Ease::InCirc, 0.133975f},     {Ease::OutBounce, 0.765625f},
        {Ease::OutBack, 1.0876975f}, {Ease::OutElastic, 1.015625f}, {Ease::InElastic, -0.015625f},
    };
    for (const auto& [ease, atHalf] : table) {
        EXPECT_NEAR(EaseCurve{ease}.evaluate(0.5f), atHalf, 1e-4) << eng::easeName(ease);
    }
}

TEST(EaseCurves, EveryCurveStartsAtZeroEndsAtOneAndIsNamedBothWays) {
    // The casts need the Ease values to run without gaps from 0 to InOutBounce; an entry placed
    // after that one would not be tested.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        const auto ease = static_cast<Ease>(i);
        const auto name = eng::easeName(ease);
        SCOPED_TRACE(std::string(name));
        // Exact equality is meant: the plain exponential 2^(10(t-1)) gives 1/1024 at 0, so the
        // ends cannot be left to the equations.
        EXPECT_EQ(EaseCurve{ease}.evaluate(0), 0);
        EXPECT_EQ(EaseCurve{ease}.evaluate(1), 1);
        EXPECT_EQ(EaseCurve{ease}.evaluate(1.5f), 1) << "beyond the end is the end";
        EXPECT_EQ(eng::easeFromName(name), ease);
    }
    // Lookup by name ignores case, and an unknown or empty name gives nullopt.
    EXPECT_EQ(eng::easeFromName("outelastic"), Ease::OutElastic);
    EXPECT_EQ(eng::easeFromName("Bouncy"), std::nullopt);
    EXPECT_EQ(eng::easeFromName(""), std::nullopt);
}

// The shaped back and elastic curves are our equations; a hair from the default shape they must give
// what tweeny gives at it.
TEST(EaseCurves, ShapedBackAndElasticCurvesAgreeWithTheDefaultShapes) {
    for (Ease ease : {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, Ease::InBack, Ease::OutBack,
                      Ease::InOutBack}) {
        EaseCurve shaped{ease};
        shaped.period += 1e-6f;
        shaped.overshoot += 1e-6f;
        // The limit 0.96 keeps the sample at 0.95 in despite rounding of the repeated additions.
        for (float t = 0.05f; t < 0.96f; t += 0.05f) {
            EXPECT_NEAR(shaped.evaluate(t), EaseCurve{ease}.evaluate(t), 1e-3)
                << eng::easeName(ease) << " at " << t;
        }
    }
    auto peak = [](EaseCurve curve) {
        float highest = 0;
        for (float t = 0; t < 1; t += 0.001f) {
            highest = std::max(highest, curve.evaluate(t));
        }
        return highest;
    };
    EaseCurve wide{Ease::OutElastic};
    wide.amplitude = 2;
    EXPECT_GT(peak(wide), peak(EaseCurve{Ease::OutElastic}) + 0.1f);
    EaseCurve far{Ease::OutBack};
    far.overshoot = 4;
    EXPECT_GT(peak(far), peak(EaseCurve{Ease::OutBack}) + 0.1f);
}

}  // namespace
