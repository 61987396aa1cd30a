// Cost of a raise on the event bus against calling the same handlers directly.
#include <benchmark/benchmark.h>

#include <array>

#include "bench/RatioReport.h"
#include "game/core/Events.h"

namespace {

struct BenchRecord : GameEvent {
    int value = 1;
};

struct Counter {
    void On(BenchRecord& record) {
        total += record.value;
        // Makes the sum observable, so the compiler can't drop or merge the additions on either
        // measured path.
        benchmark::DoNotOptimize(total);
    }
    long total = 0;
};

void RaiseWithListeners(benchmark::State& state) {
    // The bus is one shared instance, so listeners still registered from an earlier run would be
    // called and timed too.
    Events::ResetForTests();
    Events& bus = Events::instance();
    // Indexing is unchecked, so an argument above 10 would run past the array.
    std::array<Counter, 10> counters;
    const auto listeners = static_cast<std::size_t>(state.range(0));
    for (std::size_t i = 0; i < listeners; ++i) {
        bus.AddListener(&counters[i], &Counter::On);
    }
    BenchRecord record;
    for (auto _ : state) {
        bus.Raise(record);
        benchmark::ClobberMemory();
    }
    // The bus was given pointers to the local counters, so it is emptied before they go out of
    // scope.
    Events::ResetForTests();
}
BENCHMARK(RaiseWithListeners)->Arg(0)->Arg(1)->Arg(10)->ComputeStatistics("min", bench::fastest);

// The same member-function callbacks, called through member pointers without the bus.
void DirectCalls(benchmark::State& state) {
    std::array<Counter, 10> counters;
    const auto listeners = static_cast<std::size_t>(state.range(0));
    void (Counter::*handler)(BenchRecord&) = &Counter::On;
    // Hides the pointer's value from the compiler, which could otherwise inline the handler and
    // make the baseline unrealistically cheap.
    benchmark::DoNotOptimize(handler);
    BenchRecord record;
    for (auto _ : state) {
        for (std::size_t i = 0; i < listeners; ++i) {
            (counters[i].*handler)(record);
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(DirectCalls)->Arg(1)->Arg(10)->ComputeStatistics("min", bench::fastest);

}  // namespace

int main(int argc, char** argv) {
    // Names must equal the registered name plus "/argument", or the row is silently skipped.
    return bench::runWithRatios(
        argc, argv,
        {{"RaiseWithListeners/1", "DirectCalls/1", 3.0}, {"RaiseWithListeners/10", "DirectCalls/10", 1.5}});
}
