/*
 * Checks the clock that tests and game code can set to a date: once set it advances with unscaled
 * time, and otherwise it reads the system clock. The fixture lends Time its own state, so time
 * moves only when a test writes to it.
 */
#include "engine/core/DeviceClock.h"

#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/Time.h"

namespace eng {
namespace {

using namespace std::chrono_literals;

class DeviceClockTest : public ::testing::Test {
protected:
    void SetUp() override { Time::setState(&state_); }
    // Both are global, and Time must let go of state_ before the fixture is destroyed.
    void TearDown() override {
        DeviceClock::reset();
        Time::setState(nullptr);
    }
    Time::State state_;
};

TEST_F(DeviceClockTest, ASetClockMovesWithRealTimeAndNotWithGameTime) {
    const DeviceClock::TimePoint date = std::chrono::sys_days{2026y / 6 / 1} + 12h;
    state_.unscaledTime = 40;
    DeviceClock::set(date);
    EXPECT_EQ(DeviceClock::now(), date);

    // 1.5 s after the clock was set at 40, hence 1500 ms past the date.
    state_.unscaledTime = 41.5;
    state_.time = 0;  // a paused game: the device's clock runs on
    EXPECT_EQ(DeviceClock::now(), date + 1500ms);

    DeviceClock::set(date - 24h);
    EXPECT_EQ(DeviceClock::now(), date - 24h) << "a second set starts again from its own date";
}

TEST_F(DeviceClockTest, UnsetOrResetItReadsTheMachinesClock) {
    DeviceClock::set(std::chrono::sys_days{2001y / 1 / 1});
    DeviceClock::reset();
    // Readings on either side bracket the result, so no tolerance is needed.
    const auto before = std::chrono::system_clock::now();
    const auto read = DeviceClock::now();
    EXPECT_GE(read, before);
    EXPECT_LE(read, std::chrono::system_clock::now());
}

}  // namespace
}  // namespace eng
