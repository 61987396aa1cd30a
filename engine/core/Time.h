#pragma once

#include <cstdint>

namespace eng {

// The clock of the running engine. Game time (time, deltaTime) follows the time scale and stops at 0;
// real time (unscaled, realtimeSinceStartup) does not.
class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();
    static float unscaledTime();
    static float realtimeSinceStartup();
    static float fixedTime();
    static float fixedDeltaTime();
    static void setFixedDeltaTime(float seconds);
    static float maximumDeltaTime();
    static float timeScale();
    static void setTimeScale(float scale);
    static std::int64_t frameCount();
    static int targetFrameRate();
    static void setTargetFrameRate(int fps);
    // Seconds of inactivity before the screen may sleep; a negative value means never.
    static int sleepTimeout();
    static void setSleepTimeout(int seconds);
    static bool inFixedTimeStep();

    static double timeAsDouble();
    static double realtimeAsDouble();

    struct State {
        double time = 0;
        double unscaledTime = 0;
        double fixedTime = 0;
        float deltaTime = 0;
        float unscaledDeltaTime = 0;
        float fixedDeltaTime = 0.02f;
        float maximumDeltaTime = 1.0f / 3.0f;
        float timeScale = 1;
        std::int64_t frameCount = 0;
        int targetFrameRate = -1;
        int sleepTimeout = -2;  // the system setting
        bool inFixedStep = false;
        double fixedAccumulator = 0;
    };
    static State& state();
    static void setState(State* state);  // the engine points this at its own clock
};

}  // namespace eng
