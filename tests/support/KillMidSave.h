#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <random>
#include <thread>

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

}  // namespace test
