#pragma once

#include <string>

// The developers' log: in a debug build a line reaches the platform log from the main thread at the next
// drain of the main-thread queue; in a release build nothing happens. Any thread.
class MyDebug {
public:
    static void Log(std::string text);
    static void LogError(std::string text);
};
