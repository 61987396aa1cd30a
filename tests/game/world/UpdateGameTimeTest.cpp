#include "game/world/UpdateGameTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/SkyDome.h"
#include "game/core/Events.h"
#include "game/core/MyGameManager.h"
#include "game/player/MyPlayer.h"
#include "game/services/ServiceEventRecords.h"
#include "tests/support/HeadlessFixture.h"

namespace {

struct ShareCatcher {
    void On(EventShowShare&) { ++asked; }
    int asked = 0;
};

class UpdateGameTimeTest : public test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        engine().scenes().CreateScene("Region");
        MyPlayer::instance().inMenu(false);
        eng::GameObject* object = eng::GameObject::Create("Sky");
        sky = object->AddComponent<eng::SkyDome>();
        clock = object->AddComponent<UpdateGameTime>();
        Events::instance().AddListener(&share, &ShareCatcher::On);
    }
    void TearDown() override {
        Events::instance().RemoveListener(&share, &ShareCatcher::On);
        HeadlessTest::TearDown();
    }

    PlayerStatistic& statistic() { return *MyPlayer::instance().statistic; }
    // Puts the sky just before midnight and lets the clock pass it.
    void passMidnight() {
        sky->SetHour(23.999f);
        step(0.5f);
    }

    eng::SkyDome* sky = nullptr;
    UpdateGameTime* clock = nullptr;
    ShareCatcher share;
};

TEST_F(UpdateGameTimeTest, ThePlayClockCountsWholeSecondsOfUnpausedPlay) {
    step(0.9f);
    EXPECT_EQ(statistic().time, 0);  // the first tick comes after a second
    step(2.2f);
    EXPECT_EQ(statistic().time, 3);
    eng::Time::setTimeScale(0);
    step(10);
    EXPECT_EQ(statistic().time, 3);
    eng::Time::setTimeScale(1);
    step(1);
    EXPECT_EQ(statistic().time, 4);
}

TEST_F(UpdateGameTimeTest, OneDayTakesTheDayLengthInRealMinutesAndStandsStillInMenus) {
    sky->dayLength = 24;  // an hour a real minute
    sky->SetHour(10);
    step(60);
    EXPECT_NEAR(sky->hour, 11, 0.01f);

    // Five minutes with the menu open: the time of day and the day count stand still.
    MyPlayer::instance().inMenu(true);
    sky->SetHour(23.9f);
    step(300);
    EXPECT_NEAR(sky->hour, 23.9f, 0.01f);
    EXPECT_EQ(statistic().daysCount, 0);

    MyPlayer::instance().inMenu(false);
    step(12);
    EXPECT_NEAR(sky->hour, 0.1f, 0.01f);
    EXPECT_EQ(statistic().daysCount, 1);
}

TEST_F(UpdateGameTimeTest, TheShareIsAskedForOnTheFirstAndEveryFifthDayTheFirstPlayReportedOnce) {
    ASSERT_TRUE(MyGameManager::firstLaunchComplete());
    std::vector<int> sharedOn;
    for (int day = 1; day <= 15; ++day) {
        const int before = share.asked;
        passMidnight();
        ASSERT_EQ(statistic().daysCount, day);
        if (share.asked > before) {
            sharedOn.push_back(day);
        }
        if (day == 1) {
            EXPECT_FALSE(MyGameManager::firstLaunchComplete());  // reported and remembered
        }
    }
    EXPECT_EQ(sharedOn, (std::vector<int>{1, 5, 10, 15}));
    EXPECT_EQ(sky->day, 15);
}

TEST_F(UpdateGameTimeTest, ALongStepTellsEveryMidnightItPassesAndSettingTheHourTellsNone) {
    sky->SetHour(23);
    sky->advance(2 * 24 * 60);  // two days and a bit in one step, at 24 real minutes a day
    EXPECT_EQ(statistic().daysCount, 2);
    EXPECT_NEAR(sky->hour, 23, 0.01f);
    sky->SetHour(5);
    sky->SetHour(-1);
    EXPECT_FLOAT_EQ(sky->hour, 23);
    sky->SetHour(std::nanf(""));
    EXPECT_FLOAT_EQ(sky->hour, 23);
    EXPECT_TRUE(log.contains("not a time of day"));
    EXPECT_EQ(statistic().daysCount, 2);

    // Disabled, the clock hears no more days.
    clock->setEnabled(false);
    passMidnight();
    EXPECT_EQ(statistic().daysCount, 2);
}

// Every region counts play time, the cave without a sky too; the island's day clock runs with it.
class RegionClockTest : public test::HeadlessTest {};

TEST_F(RegionClockTest, PlayTimeRunsInEveryRegion) {
    for (const char* region : {"Island_1", "Cave_Island_1_Tree"}) {
        SCOPED_TRACE(region);
        ASSERT_TRUE(loadScene(region));
        MyPlayer::instance().inMenu(false);
        const std::int64_t before = MyPlayer::instance().statistic->time;
        step(3.1f);
        EXPECT_EQ(MyPlayer::instance().statistic->time - before, 3);
        EXPECT_EQ(eng::SkyDome::main() != nullptr, std::string(region) == "Island_1");
    }
}

}  // namespace
