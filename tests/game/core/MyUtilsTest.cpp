/*
 * Checks the static helpers of MyUtils against fixed inputs and exact or near results:
 * ground-plane geometry, signed number text, random and nearest points, times, hashes and tokens.
 * Most tests are plain calls. Where a helper takes transforms or writes to the log, the headless
 * fixture supplies the engine, a scene and a captured log. The last test times a span with
 * MyStopWatch, and there a scene, a DoOnMainThread component and the debug switch must be in place
 * before the timing, and a step must run before the log is read.
 */
#include "game/core/MyUtils.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "game/core/BuildSettings.h"
#include "game/core/DoOnMainThread.h"
#include "game/core/MyStopWatch.h"
#include "tests/support/HeadlessFixture.h"

namespace {

using eng::Vector3;
using MSystem::Utility::MyUtils;

class MyUtilsTest : public test::HeadlessTest {};

TEST_F(MyUtilsTest, DistanceXZIsSquaredAndIgnoresHeight) {
    // The result is the squared length, with no root taken: 3 * 3 + 4 * 4 = 25, not 5. The heights
    // 5 and -2 play no part.
    EXPECT_FLOAT_EQ(MyUtils::getDistanceXZ(Vector3(0, 5, 0), Vector3(3, -2, 4)), 25.0f);
    // With a single argument the distance is measured from the origin.
    EXPECT_FLOAT_EQ(MyUtils::getDistanceXZ(Vector3(3, 100, -4)), 25.0f);

    engine().scenes().CreateScene("Main");
    auto* a = eng::GameObject::Create("A");
    auto* b = eng::GameObject::Create("B");
    a->transform()->setPosition({1, 7, 1});
    b->transform()->setPosition({4, -7, 5});
    EXPECT_FLOAT_EQ(MyUtils::getDistanceXZ(*a->transform(), *b->transform()), 25.0f);
}

TEST_F(MyUtilsTest, PointInPoligonUsesTheEvenOddRuleOnTheGround) {
    const std::vector<Vector3> square = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}};
    // An L: the notch at x in (1, 2), z in (1, 2) is outside.
    const std::vector<Vector3> ell = {{0, 0, 0}, {2, 0, 0}, {2, 0, 1}, {1, 0, 1}, {1, 0, 2}, {0, 0, 2}};
    struct Case {
        Vector3 point;
        const std::vector<Vector3>* polygon;
        bool inside;
    };
    // Without points there is no edge to cross, so an empty polygon contains nothing.
    const std::vector<Vector3> none;
    const Case cases[] = {
        {{0.5f, 9, 0.5f}, &square, true},   {{1.5f, 0, 0.5f}, &square, false},
        {{0.5f, 0, -0.1f}, &square, false}, {{1.5f, 0, 0.5f}, &ell, true},
        {{1.5f, 0, 1.5f}, &ell, false},     {{0.5f, 0, 1.5f}, &ell, true},
        {{0.5f, 0, 0.5f}, &none, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point << " in " << c.polygon->size() << " points");
        EXPECT_EQ(MyUtils::PointInPoligon(c.point, *c.polygon), c.inside);
    }
}

TEST_F(MyUtilsTest, AngleAroundAxisIsSignedAndIgnoresTheAxisPart) {
    struct Case {
        Vector3 a, b, axis;
        float degrees;
    };
    // The sign follows the cross product of a and b along the axis: x cross z points down y, hence
    // -90 in the first row, and swapping the two gives +90. In the third row the y parts 5 and -3
    // drop out, which leaves x and 2z and again -90.
    const Case cases[] = {
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}, -90},  {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, 90},
        {{1, 5, 0}, {0, -3, 2}, {0, 1, 0}, -90}, {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, 180},
        {{1, 0, 0}, {2, 0, 0}, {0, 1, 0}, 0},    {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " to " << c.b << " around " << c.axis);
        EXPECT_NEAR(MyUtils::AngleAroundAxis(c.a, c.b, c.axis), c.degrees, 1e-4f);
    }
    // The result equals that of the first row above, whose axis is y.
    EXPECT_NEAR(MyUtils::AngleAroundAxisZ({1, 0, 0}, {0, 0, 1}), -90, 1e-4f);
}

TEST_F(MyUtilsTest, GetStringFormatsSignedDeltas) {
    EXPECT_EQ(MyUtils::GetString(-1.26f), "-1.3");
    EXPECT_EQ(MyUtils::GetString(2.5f), "+2.5");
    EXPECT_EQ(MyUtils::GetString(0.0f), "");
    EXPECT_EQ(MyUtils::GetString(1.25f), "+1.3");  // halves round away from zero
    EXPECT_EQ(MyUtils::GetString(12.04f), "+12.0");
    EXPECT_EQ(MyUtils::GetString(2.25f), "+2.3");
    // The float nearest 0.05 lies slightly above it, so this rounds up without being a tie.
    EXPECT_EQ(MyUtils::GetString(0.05f), "+0.1");
    // The sign comes from the value before rounding, and only a value equal to zero gives the
    // empty text. So -0.01 keeps its minus although its digits round to 0.0.
    EXPECT_EQ(MyUtils::GetString(-0.01f), "-0.0");
    // Ten times this value, 83886075, needs 27 bits and does not fit a float's 24, so scaling in
    // float would lose the last digit.
    EXPECT_EQ(MyUtils::GetString(8388607.5f), "+8388607.5");
    // Past the 64-bit range the float's own digits, not a wrapped or clipped integer.
    EXPECT_EQ(MyUtils::GetString(1e20f), "+100000002004087734272.0");
    EXPECT_EQ(MyUtils::GetString(-9.3e18f), "-9300000300729368576.0");
    EXPECT_EQ(MyUtils::GetString(std::numeric_limits<float>::max()),
              "+340282346638528859811704183484516925440.0");
    EXPECT_EQ(MyUtils::GetString(std::numeric_limits<float>::infinity()), "+Infinity");
    EXPECT_EQ(MyUtils::GetString(-std::numeric_limits<float>::infinity()), "-Infinity");
    EXPECT_EQ(MyUtils::GetString(std::numeric_limits<float>::quiet_NaN()), "NaN");
    // Negative zero compares equal to zero, so it is empty too and not "-0.0".
    EXPECT_EQ(MyUtils::GetString(-0.0f), "");
    EXPECT_EQ(MyUtils::GetString(3), "+3");
    EXPECT_EQ(MyUtils::GetString(-3), "-3");
    EXPECT_EQ(MyUtils::GetString(0), "");
}

TEST_F(MyUtilsTest, RandomPointLiesOnItsCircleInThePositiveQuadrant) {
    // Equal radii leave one possible result, which makes the random function exact here: x is the
    // radius and z is 0.
    EXPECT_EQ(MyUtils::GetRandomPoint(2, 2), Vector3(2, 0, 0));
    for (int i = 0; i < 500; ++i) {
        const Vector3 p = MyUtils::GetRandomPoint(1, 5);
        const float r = std::sqrt(p.x * p.x + p.z * p.z);
        ASSERT_GE(p.x, 1.0f);
        ASSERT_GE(p.z, 0.0f);
        ASSERT_EQ(p.y, 0.0f);
        // The radius is recomputed from rounded squares, so it may miss either limit by a little.
        ASSERT_GE(r, 1.0f - 1e-4f);
        ASSERT_LE(r, 5.0f + 1e-4f);
    }
    // A reversed range has no such point: a warning, and no NaN.
    const Vector3 p = MyUtils::GetRandomPoint(5, 1);
    EXPECT_FALSE(std::isnan(p.z));
    EXPECT_TRUE(log.contains("GetRandomPoint: radii 5 and 1"));
}

TEST_F(MyUtilsTest, GetNearTakesTheFirstNearestPoint) {
    const std::vector<Vector3> points = {{5, 0, 0}, {0, 2, 0}, {0, 0, 2}, {-1, 0, 0}};
    EXPECT_EQ(MyUtils::GetNear({0, 3, 0}, points), Vector3(0, 2, 0));
    // Passes the first three points only. The fourth, at distance 1, would otherwise win over the
    // two at distance 2.
    EXPECT_EQ(MyUtils::GetNear({0, 0, 0}, {points.begin(), 3}), Vector3(0, 2, 0));  // tie: the first
    // With no points the answer is the zero vector, not the position asked about.
    EXPECT_EQ(MyUtils::GetNear({9, 9, 9}, {}), Vector3(0, 0, 0));
}

TEST_F(MyUtilsTest, TimeHelpers) {
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    // The expected time is read before the helpers are called, so the tolerances cover the time
    // between the readings and a second that turns over.
    EXPECT_NEAR(static_cast<double>(MyUtils::getTime()), static_cast<double>(now), 1000.0);
    EXPECT_NEAR(static_cast<double>(MyUtils::getTimeSec()), static_cast<double>(now / 1000), 1.0);
    // One day and 123 ms come back as the same count, so the time point counts in milliseconds
    // from the epoch.
    EXPECT_EQ(MyUtils::TimeToDataTime(86'400'123).time_since_epoch().count(), 86'400'123);
    EXPECT_EQ(MyUtils::MSecToString(0), "0 0 0 0");
    // 90,061,999 ms is one day, one hour, one minute and 1,999 ms. The fields are days, hours,
    // minutes and seconds, and the last 999 ms are cut off, not rounded up.
    EXPECT_EQ(MyUtils::MSecToString(90'061'999), "1 1 1 1");
    EXPECT_EQ(MyUtils::MSecToString(3 * 86'400'000LL + 23 * 3'600'000 + 59 * 60'000 + 59'000), "3 23 59 59");
}

TEST_F(MyUtilsTest, Md5SumAndToken) {
    EXPECT_EQ(MyUtils::Md5Sum(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(MyUtils::Md5Sum("abc"), "900150983cd24fb0d6963f7d28e17f72");
    const std::string token = MyUtils::GenerateToken();
    // MatchesRegex must match the whole text, so this also fixes the length at 32 characters.
    EXPECT_THAT(token, ::testing::MatchesRegex("[0-9a-f]{32}"));
    EXPECT_NE(MyUtils::GenerateToken(), token);
}

class MyUtilsStopWatch : public test::HeadlessTest {};

TEST_F(MyUtilsStopWatch, StopWritesTheElapsedMillisecondsToTheDeveloperLog) {
    engine().scenes().CreateScene("Main");
    eng::GameObject::Create("MainThread")->AddComponent<DoOnMainThread>();
    BuildSettings::SetDebugForTests(true);
    MyStopWatch::Start();
    MyStopWatch::Stop("load");
    // A frame runs before the log is read, so the line need not be written inside Stop itself.
    step(0.1f);
    std::vector<std::string> texts;
    for (const auto& line : log.lines()) {
        texts.push_back(line.text);
    }
    EXPECT_THAT(texts, ::testing::Contains(::testing::MatchesRegex("load [0-9]+ mSec")));
}

}  // namespace
