// Cost of one engine frame with many active objects whose component has an Update hook.
#include <benchmark/benchmark.h>

#include <atomic>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "bench/RatioReport.h"
#include "engine/core/Component.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace {

// The hook does almost nothing, so the time of a frame is nearly all the engine's own cost of
// reaching each component.
class BenchTicker : public eng::Component {
    ENGINE_COMPONENT(BenchTicker)
    void Update() override { ++ticks; }
    long ticks = 0;
};
ENGINE_REGISTER_COMPONENT(BenchTicker, eng::Component)

// Keeps the engine's preferences and logs out of the home folder.
class ScratchFolder {
public:
    ScratchFolder() {
        static std::atomic<int> counter{0};
        std::random_device random;
        // The counter keeps two folders of one process apart even if the random numbers repeat,
        // and the random number separates processes, whose counters all start at 0.
        path_ = std::filesystem::temp_directory_path() /
                ("island-bench-" + std::to_string(random()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() {
        // With an error code the removal reports failure instead of throwing, which in a
        // destructor would end the program.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// An engine with `count` objects, each with one ticking component; the frame that starts them has run.
class TickerWorld {
public:
    explicit TickerWorld(std::int64_t count) {
        eng::Log::setQuiet(true);
        eng::Engine::Options options;
        options.dataDir = data_.path();
        engine_.emplace(options);
        tickers_.reserve(static_cast<std::size_t>(count));
        for (std::int64_t i = 0; i < count; ++i) {
            tickers_.push_back(
                eng::GameObject::Create("Ticker" + std::to_string(i))->AddComponent<BenchTicker>());
        }
        engine_->Frame(1.0f / 30.0f);
    }
    ~TickerWorld() {
        // The engine goes first, while its data folder still exists; the folder itself is removed
        // afterwards, when data_ is destroyed.
        engine_.reset();
        eng::DataFolder::setRoot(std::nullopt);
    }
    // A copy would share the folder's path, and whichever was destroyed first would delete it
    // under the other.
    TickerWorld(const TickerWorld&) = delete;
    TickerWorld& operator=(const TickerWorld&) = delete;

    eng::Engine& engine() { return *engine_; }
    const std::vector<eng::Component*>& tickers() const { return tickers_; }

private:
    // Declared before the engine so that it is created earlier and destroyed later.
    ScratchFolder data_;
    std::optional<eng::Engine> engine_;
    // Plain pointers to components of the engine's objects; they must not be used once the engine
    // is reset.
    std::vector<eng::Component*> tickers_;
};

void FrameWithUpdatingObjects(benchmark::State& state) {
    const auto count = state.range(0);
    TickerWorld world(count);
    for (auto _ : state) {
        world.engine().Frame(1.0f / 30.0f);
        benchmark::ClobberMemory();
    }
    // Counts one item per object per frame: 200 iterations over 1000 objects report 200000 items.
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(FrameWithUpdatingObjects)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", bench::fastest);

// The floor: one virtual Update call on each of the same components, without the engine.
void VirtualCallPerObject(benchmark::State& state) {
    const auto count = state.range(0);
    TickerWorld world(count);
    std::vector<eng::Component*> tickers = world.tickers();
    // Lets the array's address escape, so with the clobber below the compiler must reload the
    // pointers and make real virtual calls.
    benchmark::DoNotOptimize(tickers.data());
    for (auto _ : state) {
        for (eng::Component* ticker : tickers) {
            ticker->Update();
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(VirtualCallPerObject)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", bench::fastest);

}  // namespace

int main(int argc, char** argv) {
    // With a goal of 2.0, if 1000 bare calls take 3 us, a frame of 1000 objects meets it up to 6
    // us.
    return bench::runWithRatios(argc, argv,
                                {{"FrameWithUpdatingObjects/1000", "VirtualCallPerObject/1000", 2.0},
                                 {"FrameWithUpdatingObjects/10000", "VirtualCallPerObject/10000", 2.0}});
}
