#pragma once

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace bench {

// Runs the measured work and its baseline alternately, once each per iteration, so that both meet
// the same machine at the same moment (fsync times move a lot with other work on the disk), and
// reports their mean times in microseconds and the ratio. A baseline returning false stops the run.
// `between`, untimed, runs after each pair (to undo what the measured work left, say).
template <class Measured, class Baseline, class Between>
void runPaired(benchmark::State& state, Measured measured, Baseline baseline, Between between) {
    using Clock = std::chrono::steady_clock;
    Clock::duration measuring{}, baselining{};
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        measured();
        Clock::time_point middle = Clock::now();
        if (!baseline()) {
            state.SkipWithError("the baseline failed");
            return;
        }
        baselining += Clock::now() - middle;
        measuring += middle - start;
        between();
    }
    const double n = static_cast<double>(state.iterations());
    const double work = std::chrono::duration<double, std::micro>(measuring).count() / n;
    const double base = std::chrono::duration<double, std::micro>(baselining).count() / n;
    state.counters["save_us"] = work;
    state.counters["raw_us"] = base;
    state.counters["ratio"] = work / base;
}

template <class Measured, class Baseline>
void runPaired(benchmark::State& state, Measured measured, Baseline baseline) {
    runPaired(state, measured, baseline, [] {});
}

// The baseline of a save: each file's bytes written the plain safe way (write, fsync, rename over
// the file), then one fsync of the folder.
inline bool writeRaw(const std::filesystem::path& folder,
                     const std::vector<std::pair<std::string, std::string>>& files) {
    for (const auto& [name, bytes] : files) {
        std::filesystem::path temp = folder / (name + ".new");
        int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) {
            return false;
        }
        bool written = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
                       ::fsync(fd) == 0;
        ::close(fd);
        std::error_code ec;
        std::filesystem::rename(temp, folder / name, ec);
        if (!written || ec) {
            return false;
        }
    }
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    bool synced = dir >= 0 && ::fsync(dir) == 0;
    if (dir >= 0) {
        ::close(dir);
    }
    return synced;
}

}  // namespace bench
