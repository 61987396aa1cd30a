/*
 * Answers clock queries from one State that the current pointer selects. The getters only read it;
 * moving time forward is left to whoever owns the State.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace eng {

namespace {
// Serves queries with default values while no other clock is set.
Time::State fallbackState;
Time::State* current = &fallbackState;
}  // namespace

Time::State& Time::state() {
    return *current;
}
// Keeps the pointer without copying, so the State must outlive its use here; null goes back to the
// fallback.
void Time::setState(State* state) {
    current = state ? state : &fallbackState;
}

float Time::deltaTime() {
    // Inside a fixed step, deltaTime and time give the fixed values, so the same component code
    // works in both kinds of update.
    return current->inFixedStep ? current->fixedDeltaTime : current->deltaTime;
}
float Time::unscaledDeltaTime() {
    return current->unscaledDeltaTime;
}
float Time::time() {
    return static_cast<float>(current->inFixedStep ? current->fixedTime : current->time);
}
float Time::unscaledTime() {
    return static_cast<float>(current->unscaledTime);
}
float Time::realtimeSinceStartup() {
    // The same stored value as unscaledTime, so it does not advance within a frame unless the
    // State is changed.
    return static_cast<float>(current->unscaledTime);
}
float Time::fixedTime() {
    return static_cast<float>(current->fixedTime);
}
float Time::fixedDeltaTime() {
    return current->fixedDeltaTime;
}
void Time::setFixedDeltaTime(float seconds) {
    // Kept above zero so that a fixed step always covers some time.
    current->fixedDeltaTime = std::max(seconds, 0.0001f);
}
float Time::maximumDeltaTime() {
    return current->maximumDeltaTime;
}
float Time::timeScale() {
    return current->timeScale;
}
void Time::setTimeScale(float scale) {
    // Negative scales become 0, so game time can pause but not run backwards.
    current->timeScale = std::max(scale, 0.0f);
}
std::int64_t Time::frameCount() {
    return current->frameCount;
}
int Time::targetFrameRate() {
    return current->targetFrameRate;
}
void Time::setTargetFrameRate(int fps) {
    current->targetFrameRate = fps;
}
int Time::sleepTimeout() {
    return current->sleepTimeout;
}
void Time::setSleepTimeout(int seconds) {
    current->sleepTimeout = seconds;
}
bool Time::inFixedTimeStep() {
    return current->inFixedStep;
}
double Time::timeAsDouble() {
    return current->time;
}
double Time::realtimeAsDouble() {
    return current->unscaledTime;
}

}  // namespace eng
