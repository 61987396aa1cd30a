#pragma once

#include <chrono>
#include <string>

// A developer timing aid: Start, then Stop writes the elapsed milliseconds to the developer log.
class MyStopWatch {
public:
    static void Start();
    // prefix + " " + whole milliseconds + " mSec".
    static void Stop(const std::string& prefix);

private:
    static MyStopWatch& instance();
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
};
