#pragma once

#include <chrono>
#include <cstdint>
#include <memory>

#include "platform/text/DateTime.h"

// The game's one clock for time-limited features: the answer of a single time-server query, carried
// forward with the engine's unscaled time. The query runs on a worker thread, so that silent servers
// never hold up a frame; until its answer is in, the clock reads as one without network time (quests,
// offers and timed rewards wait), and the first read after it takes the answer in. Main thread only.
class MyNetworkTime {
public:
    // Created by the first read, which starts the query (the hosts of NISTDate::servers()); each read
    // takes in an answer that has come. Never replaced, so a run without an answer stays without.
    static MyNetworkTime& Instance();

    // networkTime plus the unscaled seconds since the answer came, to the millisecond; UTC_TIME without
    // network time. Local wall-clock time despite the name, as networkTime is.
    plat::DateTime GetTimeUTC() const;
    // Whole seconds from UTC_TIME to GetTimeUTC(); 0 without network time.
    std::int64_t GetTimeUTCSecond() const;

    // Waits up to `timeout` for the query to end and takes its answer in; true when it has ended (with
    // or without network time). For tests and tools that need the answer before they go on.
    bool waitForAnswer(std::chrono::milliseconds timeout);

    // True while the query runs: no answer yet, and one may still come.
    bool answerPending() const { return _query != nullptr; }

    // Makes the instance hold `networkTime` from now on without asking a server: features' tests.
    static void useForTests(const plat::DateTime& networkTime);
    // Makes the instance wait for a query that answers `networkTime` when answerForTests is called: a
    // slow server, for features' tests.
    static void awaitForTests();
    static void answerForTests(const plat::DateTime& networkTime);
    // Drops the instance, so that the next read asks the servers again.
    static void resetForTests();

    // The clock from an answer (UTC_TIME for none), counting from the current unscaled time.
    explicit MyNetworkTime(const plat::DateTime& time);
    ~MyNetworkTime();
    MyNetworkTime(const MyNetworkTime&) = delete;
    MyNetworkTime& operator=(const MyNetworkTime&) = delete;

    plat::DateTime networkTime;
    bool isNetworkTime = false;

private:
    struct Query;

    static double unscaledNow();
    void startQuery();
    void takeAnswer();

    // Seconds of engine unscaled time; a double, so that a long session still counts milliseconds.
    double _startTime = 0;
    // Shared with the worker while it runs; null once the answer is taken in.
    std::shared_ptr<Query> _query;
    static std::unique_ptr<MyNetworkTime>& _instance();
};
