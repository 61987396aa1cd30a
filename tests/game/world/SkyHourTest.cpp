/*
 * Checks the time-of-day clock on a headless engine: the hour advances with scaled game time,
 * holds when the time scale is zero or progress is switched off, and new days reach subscribers.
 * Hours set by hand are wrapped into the day or refused.
 */
#include "game/world/SkyHour.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "tests/support/HeadlessFixture.h"

namespace {

class SkyHourTest : public test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        engine().scenes().CreateScene("Region");
    }
};

TEST_F(SkyHourTest, TheHourRunsOnGameTimeAndEachNewDayIsTold) {
    EXPECT_EQ(SkyHour::instance(), nullptr);
    auto* sky = eng::GameObject::Create("Sky")->AddComponent<SkyHour>();
    EXPECT_EQ(SkyHour::instance(), sky);
    sky->dayLength = 24;  // an hour a second
    sky->setHour(22);
    std::vector<int> told;
    auto subscription = sky->days.Subscribe([&](const int& day) { told.push_back(day); });
    EXPECT_FALSE(sky->IsDay());

    // Three hours from 22 give 25, which wraps to 1 and passes one midnight. That midnight tells
    // day 1; the 0 before it is the day already running.
    step(3);
    EXPECT_NEAR(sky->hour, 1, 0.05f);
    EXPECT_EQ(told, (std::vector<int>{0, 1}));

    eng::Time::setTimeScale(0);
    step(10);
    EXPECT_NEAR(sky->hour, 1, 0.05f);
    eng::Time::setTimeScale(1);
    sky->progressTime = false;
    step(10);
    EXPECT_NEAR(sky->hour, 1, 0.05f);

    // Day from sunrise, night from sunset.
    sky->setHour(6);
    EXPECT_TRUE(sky->IsDay());
    sky->setHour(18);
    EXPECT_FALSE(sky->IsDay());
    sky->setHour(-1);
    EXPECT_FLOAT_EQ(sky->hour, 23);
    // NaN cannot be wrapped, so it is logged and the 23 from the line above stays.
    sky->setHour(std::nanf(""));
    EXPECT_FLOAT_EQ(sky->hour, 23);
    EXPECT_TRUE(log.contains("not a time of day"));
    subscription.Dispose();
}

}  // namespace
