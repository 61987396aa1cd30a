// Cost of handing out and taking back 100 and 1,000 pooled objects, beside making and destroying the
// same copies of their template each time, which is what the pool saves the hit effects and arrows.
// Ten times the objects should cost ten times as much, not a hundred.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "bench/BenchWorld.h"
#include "bench/RatioReport.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "game/world/PullObjects.h"
#include "tests/support/HeadlessFixture.h"

namespace {

// A content folder holding one small effect template in a pool folder.
struct PoolContent {
    PoolContent() : previous(eng::Resources::contentRoot()) {
        folder.write("prefab/Effects/BenchSpark.xml",
                     "<template><object name=\"BenchSpark\"><object name=\"Glow\"/></object></template>");
        eng::Resources::setContentRoot(folder.path());
    }
    ~PoolContent() { eng::Resources::setContentRoot(previous); }
    test::TempDir folder;
    std::filesystem::path previous;
};

void PoolGetAndReturn(benchmark::State& state) {
    PoolContent content;
    bench::BenchWorld world;
    eng::GameObject::Create("Pool")->AddComponent<PullObjects>();
    std::vector<eng::GameObject*> out(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        for (eng::GameObject*& obj : out) {
            obj = PullObjects::Get("BenchSpark");
            obj->SetActive(true);
        }
        for (eng::GameObject* obj : out) {
            PullObjects::Return(obj, false);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(PoolGetAndReturn)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void InstantiateAndDestroy(benchmark::State& state) {
    PoolContent content;
    bench::BenchWorld world;
    auto original = eng::Resources::Load<eng::Template>("prefab/Effects/BenchSpark");
    std::vector<eng::GameObject*> out(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        for (eng::GameObject*& obj : out) {
            obj = eng::Instantiate(*original);
        }
        for (eng::GameObject* obj : out) {
            eng::Destroy(obj);
        }
        // Destroys are carried out at the end of a frame.
        world.frame();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(InstantiateAndDestroy)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::runWithRatios(argc, argv,
                                {{"PoolGetAndReturn/1000", "PoolGetAndReturn/100", 15.0},
                                 {"PoolGetAndReturn/1000", "InstantiateAndDestroy/1000", 1.0}});
}
