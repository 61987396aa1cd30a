#pragma once

// After the usual table, prints each measured case's time as a multiple of its baseline's, measured
// in the same run, next to the goal. With repetitions the fastest repetitions are compared (other
// work on a shared machine only ever adds time), else the medians, else the single runs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench {

// Register with `->ComputeStatistics("min", bench::fastest)` so that repetitions report their best.
inline double fastest(const std::vector<double>& values) {
    return values.empty() ? 0.0 : *std::min_element(values.begin(), values.end());
}

struct Ratio {
    std::string measured;  // benchmark name with its argument, "RaiseWithListeners/10"
    // Empty for a case run with runPaired: its baseline is the one timed beside it in the same loop,
    // and both figures are the run's save_us and raw_us counters.
    std::string baseline;
    double goal;  // at most this multiple of the baseline
};

class RatioReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(std::vector<Ratio> ratios) : ratios_(std::move(ratios)) {}

    void ReportRuns(const std::vector<Run>& reports) override {
        benchmark::ConsoleReporter::ReportRuns(reports);
        for (const Run& run : reports) {
            if (run.error_occurred) {
                continue;
            }
            const int rank = rankOf(run);
            if (rank < 0) {
                continue;
            }
            const std::string name = run.run_name.function_name + argsOf(run);
            Seconds& entry = seconds_[name];
            if (rank >= entry.rank) {
                entry.value = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
                entry.rank = rank;
                auto work = run.counters.find("save_us");
                auto base = run.counters.find("raw_us");
                if (work != run.counters.end() && base != run.counters.end()) {
                    entry.value = work->second.value * 1e-6;
                    seconds_[name + kPairedBaseline] = {base->second.value * 1e-6, rank};
                }
            }
        }
    }

    void Finalize() override {
        benchmark::ConsoleReporter::Finalize();
        std::printf("\n%-34s %-34s %12s %12s %8s %6s\n", "measured", "baseline", "measured ns", "baseline ns",
                    "ratio", "goal");
        for (const Ratio& ratio : ratios_) {
            const std::string baselineName =
                ratio.baseline.empty() ? ratio.measured + kPairedBaseline : ratio.baseline;
            auto measured = seconds_.find(ratio.measured);
            auto baseline = seconds_.find(baselineName);
            if (measured == seconds_.end() || baseline == seconds_.end() || baseline->second.value <= 0) {
                continue;  // filtered out of this run
            }
            const double multiple = measured->second.value / baseline->second.value;
            std::printf("%-34s %-34s %12.1f %12.1f %7.2fx %5.1fx %s\n", ratio.measured.c_str(),
                        ratio.baseline.empty() ? "(paired in the same loop)" : ratio.baseline.c_str(),
                        measured->second.value * 1e9, baseline->second.value * 1e9, multiple, ratio.goal,
                        multiple <= ratio.goal ? "met" : "MISSED");
        }
        std::fflush(stdout);
    }

private:
    static constexpr const char* kPairedBaseline = " (its paired baseline)";

    struct Seconds {
        double value = 0;
        int rank = -1;
    };

    // Which figure of a case is kept: the fastest repetition over the median over a single run.
    static int rankOf(const Run& run) {
        if (run.run_type != Run::RT_Aggregate) {
            return 0;
        }
        if (run.aggregate_name == "median") {
            return 1;
        }
        return run.aggregate_name == "min" ? 2 : -1;
    }

    static std::string argsOf(const Run& run) {
        return run.run_name.args.empty() ? std::string() : "/" + run.run_name.args;
    }

    std::vector<Ratio> ratios_;
    std::map<std::string, Seconds> seconds_;
};

inline int runWithRatios(int argc, char** argv, std::vector<Ratio> ratios) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter(std::move(ratios));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
