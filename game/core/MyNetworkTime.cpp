#include "game/core/MyNetworkTime.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "game/core/NISTDate.h"

namespace {
[[maybe_unused]] const bool resetRegistered =
    (eng::Engine::addResetHook([] { MyNetworkTime::resetForTests(); }), true);
}  // namespace

std::unique_ptr<MyNetworkTime>& MyNetworkTime::_instance() {
    static std::unique_ptr<MyNetworkTime> instance;
    return instance;
}

MyNetworkTime::MyNetworkTime(const plat::DateTime& time)
    : networkTime(time), isNetworkTime(NISTDate::IsNetworkTime(time)), _startTime(unscaledNow()) {}

double MyNetworkTime::unscaledNow() {
    return eng::Time::state().unscaledTime;
}

MyNetworkTime& MyNetworkTime::Instance() {
    std::unique_ptr<MyNetworkTime>& instance = _instance();
    if (!instance) {
        instance = std::make_unique<MyNetworkTime>(NISTDate::GetNetworkTime());
    }
    return *instance;
}

void MyNetworkTime::useForTests(const plat::DateTime& networkTime) {
    _instance() = std::make_unique<MyNetworkTime>(networkTime);
}

void MyNetworkTime::resetForTests() {
    _instance().reset();
}

plat::DateTime MyNetworkTime::GetTimeUTC() const {
    if (!isNetworkTime) {
        return NISTDate::UTC_TIME;
    }
    const auto ms = std::llround((unscaledNow() - _startTime) * 1000.0);
    return networkTime.addTicks(ms * plat::TimeSpan::ticksPerMillisecond);
}

std::int64_t MyNetworkTime::GetTimeUTCSecond() const {
    return (GetTimeUTC() - NISTDate::UTC_TIME).ticks / plat::TimeSpan::ticksPerSecond;
}
