// Cost of one engine frame with many active objects whose component has an Update hook.
#include <benchmark/benchmark.h>

#include <atomic>
#include <filesystem>
#include <random>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace {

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
        path_ = std::filesystem::temp_directory_path() /
                ("island-bench-" + std::to_string(random()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

void FrameWithUpdatingObjects(benchmark::State& state) {
    eng::Log::setQuiet(true);
    ScratchFolder data;
    {
        eng::Engine::Options options;
        options.dataDir = data.path();
        eng::Engine engine(options);
        const auto count = state.range(0);
        BenchTicker* last = nullptr;
        for (std::int64_t i = 0; i < count; ++i) {
            last = eng::GameObject::Create("Ticker" + std::to_string(i))->AddComponent<BenchTicker>();
        }
        engine.Frame(1.0f / 30.0f);  // the Start of every object, outside the measured frames
        for (auto _ : state) {
            engine.Frame(1.0f / 30.0f);
            benchmark::DoNotOptimize(last->ticks);
        }
        state.SetItemsProcessed(state.iterations() * count);
    }
    eng::DataFolder::setRoot(std::nullopt);
}
BENCHMARK(FrameWithUpdatingObjects)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
