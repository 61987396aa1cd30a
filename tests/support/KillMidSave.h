#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <random>
#include <thread>

#include "engine/core/AtomicWrite.h"
#include "engine/core/Log.h"

namespace test {

// Forks a child that saves again and again (`save` with 1, 2, 3, ... after `last`) and kills it with
// SIGKILL somewhere inside a save: after 0 to 2 whole saves it reports through a pipe (a busy machine
// slows the child, so the kill waits for its progress, not for a clock), then after a random delay of up
// to `spread`. Test failures are reported in the parent; the child never returns.
inline constexpr int kStuckMs = 20000;

inline void killMidSave(std::mt19937& random, std::chrono::microseconds spread, int last,
                        const std::function<void(int)>& save) {
    std::uniform_int_distribution<long> delay(0, std::max<long>(spread.count(), 1000));
    std::uniform_int_distribution<int> savesFirst(0, 2);
    int progress[2];
    ASSERT_EQ(::pipe(progress), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(progress[0]);
        eng::Log::setQuiet(true);
        for (int n = last + 1;; ++n) {
            save(n);
            const char done = 1;
            (void)!::write(progress[1], &done, 1);
        }
    }
    ::close(progress[1]);
    bool saving = true;
    for (int wait = savesFirst(random); wait > 0 && saving; --wait) {
        // A child that makes no progress for a long while (stuck in a lock another thread of the parent
        // held at the fork) is killed where it stands: any moment is a moment of a save.
        pollfd ready{progress[0], POLLIN, 0};
        if (::poll(&ready, 1, kStuckMs) != 1) {
            break;
        }
        char done = 0;
        saving = ::read(progress[0], &done, 1) == 1;
    }
    EXPECT_TRUE(saving) << "the child ended before saving";
    std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
    ::kill(child, SIGKILL);
    ::close(progress[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended on its own";
}

// Forks a child that runs `prepare`, then `work`, and kills it with SIGKILL right after its
// `syncPoint`-th fsync from the start of `work` on (0: `delay` after `work` starts; the fsyncs of a
// worker thread count too, and the kill stops whichever thread synced). False when the child finished
// `work` before the point.
inline bool killAfterSync(int syncPoint, std::chrono::microseconds delay,
                          const std::function<void()>& prepare, const std::function<void()>& work) {
    int reached[2];
    EXPECT_EQ(::pipe(reached), 0);
    const pid_t child = ::fork();
    EXPECT_GE(child, 0);
    if (child == 0) {
        ::close(reached[0]);
        eng::Log::setQuiet(true);
        prepare();
        static std::atomic<int> syncs{0};
        static int mark = -1;
        mark = reached[1];
        if (syncPoint > 0) {
            eng::setSyncObserverForTests([syncPoint](eng::SyncKind, const std::filesystem::path&) {
                if (++syncs == syncPoint) {
                    const char at = 'k';
                    (void)!::write(mark, &at, 1);
                    for (;;) {
                        ::pause();
                    }
                }
            });
        } else {
            const char at = 'k';
            (void)!::write(mark, &at, 1);
        }
        work();
        const char done = 'd';
        (void)!::write(mark, &done, 1);
        for (;;) {
            ::pause();
        }
    }
    ::close(reached[1]);
    char at = 0;
    pollfd ready{reached[0], POLLIN, 0};
    // A child stuck on its way is killed where it stands, and the sweep fails.
    const bool progressed = ::poll(&ready, 1, kStuckMs) == 1 && ::read(reached[0], &at, 1) == 1;
    EXPECT_TRUE(progressed) << "the child made no progress";
    if (syncPoint == 0) {
        std::this_thread::sleep_for(delay);
    }
    ::kill(child, SIGKILL);
    ::close(reached[0]);
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status));
    return at == 'k';
}

}  // namespace test
