#include "game/core/MyNetworkTime.h"

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "game/core/NISTDate.h"

namespace {
[[maybe_unused]] const bool resetRegistered =
    (eng::Engine::addResetHook([] { MyNetworkTime::resetForTests(); }), true);
}  // namespace

// What the worker and the clock share. The worker writes `answers` and `answeredAt` and then sets
// `finished`, all under the mutex; the clock reads them under it once `finished` is set.
struct MyNetworkTime::Query {
    std::mutex mutex;
    std::condition_variable ended;
    bool finished = false;
    std::vector<NISTDate::HostAnswer> answers;
    std::chrono::steady_clock::time_point answeredAt;
    // Set when the clock is dropped: the worker asks no further host. It is detached rather than joined,
    // so that neither the quit nor a test waits out a silent server; it owns its share of this state.
    std::atomic<bool> abandoned{false};
};

std::unique_ptr<MyNetworkTime>& MyNetworkTime::_instance() {
    static std::unique_ptr<MyNetworkTime> instance;
    return instance;
}

MyNetworkTime::MyNetworkTime(const plat::DateTime& time)
    : networkTime(time), isNetworkTime(NISTDate::IsNetworkTime(time)), _startTime(unscaledNow()) {}

MyNetworkTime::~MyNetworkTime() {
    if (_query) {
        _query->abandoned = true;
    }
}

double MyNetworkTime::unscaledNow() {
    return eng::Time::state().unscaledTime;
}

MyNetworkTime& MyNetworkTime::Instance() {
    std::unique_ptr<MyNetworkTime>& instance = _instance();
    if (!instance) {
        instance = std::make_unique<MyNetworkTime>(NISTDate::UTC_TIME);
        instance->startQuery();
    } else {
        instance->takeAnswer();
    }
    return *instance;
}

void MyNetworkTime::startQuery() {
    // The settings document is read here: resources belong to the main thread.
    std::vector<std::string> hosts = NISTDate::servers();
    if (hosts.empty()) {
        return;
    }
    _query = std::make_shared<Query>();
    std::thread([query = _query, hosts = std::move(hosts)] {
        std::vector<NISTDate::HostAnswer> answers =
            NISTDate::Ask(hosts, [&query] { return query->abandoned.load(); });
        std::lock_guard<std::mutex> lock(query->mutex);
        query->answers = std::move(answers);
        query->answeredAt = std::chrono::steady_clock::now();
        query->finished = true;
        query->ended.notify_all();
    }).detach();
}

void MyNetworkTime::takeAnswer() {
    if (!_query) {
        return;
    }
    std::vector<NISTDate::HostAnswer> answers;
    std::chrono::steady_clock::time_point answeredAt;
    {
        std::lock_guard<std::mutex> lock(_query->mutex);
        if (!_query->finished) {
            return;
        }
        answers = std::move(_query->answers);
        answeredAt = _query->answeredAt;
    }
    _query.reset();
    plat::DateTime time = NISTDate::Report(answers);
    if (!NISTDate::IsNetworkTime(time)) {
        return;
    }
    // The answer may have waited for this read; the wait is real time that has passed.
    const auto waited =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - answeredAt);
    networkTime = time.addTicks(waited.count() * plat::TimeSpan::ticksPerMillisecond);
    isNetworkTime = true;
    _startTime = unscaledNow();
}

bool MyNetworkTime::waitForAnswer(std::chrono::milliseconds timeout) {
    if (_query) {
        std::unique_lock<std::mutex> lock(_query->mutex);
        if (!_query->ended.wait_for(lock, timeout, [this] { return _query->finished; })) {
            return false;
        }
    }
    takeAnswer();
    return true;
}

void MyNetworkTime::useForTests(const plat::DateTime& networkTime) {
    _instance() = std::make_unique<MyNetworkTime>(networkTime);
}

void MyNetworkTime::awaitForTests() {
    _instance() = std::make_unique<MyNetworkTime>(NISTDate::UTC_TIME);
    _instance()->_query = std::make_shared<Query>();
}

void MyNetworkTime::answerForTests(const plat::DateTime& networkTime) {
    MyNetworkTime& clock = *_instance();
    clock._query.reset();
    clock.networkTime = networkTime;
    clock.isNetworkTime = NISTDate::IsNetworkTime(networkTime);
    clock._startTime = unscaledNow();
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
