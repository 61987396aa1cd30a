/*
 * Answers the current time from one mutex-guarded optional: while it is empty the system clock is
 * read, and once it is set the stored time advances with unscaled engine time.
 */
#include "engine/core/DeviceClock.h"

#include <cmath>
#include <mutex>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace eng {
namespace {

struct SetClock {
    DeviceClock::TimePoint time;
    double unscaledAt = 0;
};

// Read from the analytics writer as well as the main thread.
std::mutex& clockMutex() {
    static std::mutex mutex;
    return mutex;
}

std::optional<SetClock>& setClock() {
    static std::optional<SetClock> clock;
    return clock;
}

// Registered during static initialisation, so that an engine reset also drops a set clock; the
// comma expression only gives the constant a value to start from.
[[maybe_unused]] const bool registered = (Engine::addResetHook([] { DeviceClock::reset(); }), true);

}  // namespace

DeviceClock::TimePoint DeviceClock::now() {
    std::lock_guard<std::mutex> lock(clockMutex());
    const std::optional<SetClock>& clock = setClock();
    if (!clock) {
        return std::chrono::system_clock::now();
    }
    const double passed = Time::state().unscaledTime - clock->unscaledAt;
    // Rounded to the nearest whole microsecond: 1.5 seconds passed become 1500000.
    const auto micros = std::chrono::microseconds(std::llround(passed * 1e6));
    return clock->time + std::chrono::duration_cast<std::chrono::system_clock::duration>(micros);
}

void DeviceClock::set(TimePoint time) {
    std::lock_guard<std::mutex> lock(clockMutex());
    setClock() = SetClock{time, Time::state().unscaledTime};
}

void DeviceClock::reset() {
    std::lock_guard<std::mutex> lock(clockMutex());
    setClock().reset();
}

}  // namespace eng
