#pragma once

#include <cstdint>
#include <memory>

#include "platform/text/DateTime.h"

// The game's one clock for time-limited features: the answer of a single time-server query, made on
// first use, carried forward with the engine's unscaled time. Main thread only.
class MyNetworkTime {
public:
    // Created by the first read, which runs the whole query (NISTDate::GetNetworkTime) before returning;
    // never replaced, so a run without an answer stays without network time.
    static MyNetworkTime& Instance();

    // networkTime plus the unscaled seconds since the query, to the millisecond; UTC_TIME without
    // network time. Local wall-clock time despite the name, as networkTime is.
    plat::DateTime GetTimeUTC() const;
    // Whole seconds from UTC_TIME to GetTimeUTC(); 0 without network time.
    std::int64_t GetTimeUTCSecond() const;

    // Makes the instance hold `networkTime` from now on without asking a server: features' tests.
    static void useForTests(const plat::DateTime& networkTime);
    // Drops the instance, so that the next read asks the servers again.
    static void resetForTests();

    // The clock from an answer (UTC_TIME for none), counting from the current unscaled time.
    explicit MyNetworkTime(const plat::DateTime& time);

    plat::DateTime networkTime;
    bool isNetworkTime = false;

private:
    static double unscaledNow();

    // Seconds of engine unscaled time; a double, so that a long session still counts milliseconds.
    double _startTime = 0;
    static std::unique_ptr<MyNetworkTime>& _instance();
};
