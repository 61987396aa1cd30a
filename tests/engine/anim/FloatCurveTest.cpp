/*
 * Checks the text form and the evaluation of a float curve. Texts go through the curve helper into
 * a FloatCurve, whose keys, tangents and written form are then compared, while the refusal test
 * calls parse directly because it needs the failure and its message. The evaluation test samples
 * curves between, on and outside their keys.
 */
#include "engine/anim/FloatCurve.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using eng::FloatCurve;
using Keys = std::vector<FloatCurve::Key>;

// A failed parse is recorded but does not stop the test, so the caller still gets a curve back and
// goes on comparing it.
FloatCurve curve(const std::string& text) {
    FloatCurve c;
    std::string error;
    EXPECT_TRUE(FloatCurve::parse(text, c, error)) << error;
    return c;
}

TEST(FloatCurveTest, TextReadsAndWritesBack) {
    struct Case {
        const char* text;
        FloatCurve::Tangents tangents;
        Keys keys;
        const char* written;
    };
    const Case cases[] = {
        {"", FloatCurve::Tangents::Linear, {}, ""},
        {"  ", FloatCurve::Tangents::Linear, {}, ""},
        {"0, 0.5; 1, 1.5", FloatCurve::Tangents::Linear, {{0, 0.5f}, {1, 1.5f}}, "0, 0.5; 1, 1.5"},
        {"linear; 0,1", FloatCurve::Tangents::Linear, {{0, 1}}, "0, 1"},
        {"smooth; 1, 2; 0, -1;", FloatCurve::Tangents::Smooth, {{0, -1}, {1, 2}}, "smooth; 0, -1; 1, 2"},
        {"smooth", FloatCurve::Tangents::Smooth, {}, "smooth"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const FloatCurve read = curve(c.text);
        EXPECT_EQ(read.tangents, c.tangents);
        EXPECT_EQ(read.keys, c.keys) << "sorted by time";
        EXPECT_EQ(read.format(), c.written);
        EXPECT_EQ(curve(read.format()).keys, c.keys);
    }
}

TEST(FloatCurveTest, BrokenTextIsRefusedAndLeavesTheCurve) {
    // These fail on a lone time, a third number, a non-number, a tangent word after the first
    // place, an unknown word and a missing comma.
    for (const char* text : {"0", "0, 1, 2", "0, x", "0, 1; smooth", "fast; 0, 1", "0 1"}) {
        SCOPED_TRACE(text);
        FloatCurve c = curve("0, 7");
        std::string error;
        EXPECT_FALSE(FloatCurve::parse(text, c, error));
        EXPECT_NE(error.find("time, value"), std::string::npos) << error;
        EXPECT_EQ(c.keys, (Keys{{0, 7}}));
    }
}

TEST(FloatCurveTest, EvaluatesBetweenAndHoldsOutsideTheKeys) {
    EXPECT_EQ(FloatCurve().evaluate(0.5f), 0);
    const FloatCurve linear = curve("0, 1; 1, 3; 2, 3");
    EXPECT_FLOAT_EQ(linear.evaluate(-1), 1);
    // A quarter of the way from 1 to 3: 1 + 0.25 * 2 = 1.5.
    EXPECT_FLOAT_EQ(linear.evaluate(0.25f), 1.5f);
    EXPECT_FLOAT_EQ(linear.evaluate(1.5f), 3);
    EXPECT_FLOAT_EQ(linear.evaluate(5), 3);

    // Smooth keys ease out of and into the ends, and pass through each key.
    const FloatCurve smooth = curve("smooth; 0, 0; 1, 1");
    EXPECT_FLOAT_EQ(smooth.evaluate(0.5f), 0.5f);
    EXPECT_LT(smooth.evaluate(0.1f), 0.1f);
    EXPECT_GT(smooth.evaluate(0.9f), 0.9f);
    EXPECT_FLOAT_EQ(curve("smooth; 0, 0; 1, 4; 2, 0").evaluate(1), 4);
}

}  // namespace
