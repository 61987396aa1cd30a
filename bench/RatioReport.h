#pragma once

// After the usual table, prints each measured case's time as a multiple of its baseline's, measured
// in the same run, next to the goal. With repetitions the medians are compared.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench {

struct Ratio {
    std::string measured;  // benchmark name with its argument, "RaiseWithListeners/10"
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
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median) {
                continue;
            }
            Seconds& entry = seconds_[run.run_name.function_name + argsOf(run)];
            // A median, once there is one, wins over the single repetitions.
            if (median || !entry.fromMedian) {
                entry.value = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
                entry.fromMedian = median;
            }
        }
    }

    void Finalize() override {
        benchmark::ConsoleReporter::Finalize();
        std::printf("\n%-34s %-34s %12s %12s %8s %6s\n", "measured", "baseline", "measured ns", "baseline ns",
                    "ratio", "goal");
        for (const Ratio& ratio : ratios_) {
            auto measured = seconds_.find(ratio.measured);
            auto baseline = seconds_.find(ratio.baseline);
            if (measured == seconds_.end() || baseline == seconds_.end() || baseline->second.value <= 0) {
                continue;  // filtered out of this run
            }
            const double multiple = measured->second.value / baseline->second.value;
            std::printf("%-34s %-34s %12.1f %12.1f %7.2fx %5.1fx %s\n", ratio.measured.c_str(),
                        ratio.baseline.c_str(), measured->second.value * 1e9, baseline->second.value * 1e9,
                        multiple, ratio.goal, multiple <= ratio.goal ? "met" : "MISSED");
        }
        std::fflush(stdout);
    }

private:
    struct Seconds {
        double value = 0;
        bool fromMedian = false;
    };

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
