/*
 * Times a stretch of code from one start moment shared by the whole program: a second Start
 * replaces the first, and Stop leaves it in place.
 */
#include "game/core/MyStopWatch.h"

#include "game/core/MyDebug.h"

MyStopWatch& MyStopWatch::instance() {
    static MyStopWatch stopWatch;
    return stopWatch;
}

void MyStopWatch::Start() {
    instance().started = std::chrono::steady_clock::now();
}

void MyStopWatch::Stop(const std::string& prefix) {
    const auto elapsed = std::chrono::steady_clock::now() - instance().started;
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
    MyDebug::Log(prefix + " " + std::to_string(ms) + " mSec");
}
