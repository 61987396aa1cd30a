// One engine frame of the start island with every resource object listed by its spawner, the 5 s
// respawn check and the distance culling (every 15th frame) running, beside the same frame of an empty
// world. The frames run on the virtual clock, so the checks and the culling come at their game-time
// rhythm within the measured frames.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/BenchWorld.h"
#include "engine/core/SceneManager.h"
#include "game/world/SceneIsland.h"
#include "game/world/SpawnResourceController.h"

namespace {

// The engine's own frame with nothing in the world: what the island's frame is set against.
void BM_EmptyWorldFrame(benchmark::State& state) {
    bench::BenchWorld world;
    world.engine().scenes().CreateScene("Empty");
    for (int i = 0; i < 30; ++i) {
        world.frame();
    }
    for (auto _ : state) {
        world.frame();
    }
}
BENCHMARK(BM_EmptyWorldFrame)->Unit(benchmark::kMicrosecond);

void BM_IslandFrameWithResources(benchmark::State& state) {
    bench::BenchWorld world;
    std::string error;
    if (!world.engine().scenes().LoadSceneNow("Island_1", eng::LoadSceneMode::Single, &error)) {
        state.SkipWithError(("Island_1 does not load: " + error).c_str());
        return;
    }
    for (int i = 0; i < 30; ++i) {
        world.frame();
    }
    const SpawnResourceController* spawner =
        SceneIsland::instance ? SceneIsland::instance->spawnResourceController.get() : nullptr;
    if (!spawner || spawner->objects.empty()) {
        state.SkipWithError("Island_1 has no resource spawner with objects");
        return;
    }
    for (auto _ : state) {
        world.frame();
    }
    state.counters["resources"] = static_cast<double>(spawner->objects.size());
}
BENCHMARK(BM_IslandFrameWithResources)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
