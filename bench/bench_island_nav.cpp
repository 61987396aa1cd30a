// A creature's path query on the start island's own navigation mesh: snap a random point of the land
// to the mesh, then a path to it from another land point, as a creature choosing where to walk does.
// Each query is timed on its own; the counters give the median and the 99th percentile in
// microseconds (goal: p99 at most 200).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "bench/BenchWorld.h"
#include "engine/core/SceneManager.h"
#include "engine/math/Random.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSurface.h"
#include "game/world/SceneIsland.h"

namespace {

using eng::NavMesh;
using eng::Vector3;

struct Query {
    Vector3 from;  // on the mesh already: where the creature stands
    Vector3 to;    // a raw point, snapped first
};

// Land points of the plateau and its slopes (within 95 m of the hill), spread at random; the first
// of each pair already on the mesh.
std::vector<Query> landQueries(int count) {
    eng::Random random(20261220u);
    const int land = 1 << NavMesh::kWalkable;
    auto landPoint = [&]() -> Vector3 {
        for (;;) {
            const float angle = random.nextFloat(0, 6.2831853f);
            const float r = 95 * std::sqrt(random.nextFloat(0, 1));
            const Vector3 raw{28 + r * std::cos(angle), 41, -28 + r * std::sin(angle)};
            if (auto hit = NavMesh::SamplePosition(raw, 5, land)) {
                return raw;
            }
        }
    };
    std::vector<Query> queries;
    while (static_cast<int>(queries.size()) < count) {
        const Vector3 from = landPoint();
        queries.push_back({NavMesh::SamplePosition(from, 5, land)->position, landPoint()});
    }
    return queries;
}

double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    const auto at =
        static_cast<std::size_t>(std::min<double>(values.size() - 1, std::ceil(p * values.size()) - 1));
    return values[at];
}

void BM_IslandPathQuery(benchmark::State& state) {
    bench::BenchWorld world;
    std::string error;
    if (!world.engine().scenes().LoadSceneNow("Island_1", eng::LoadSceneMode::Single, &error)) {
        state.SkipWithError(("Island_1 does not load: " + error).c_str());
        return;
    }
    world.frame();
    const eng::NavMeshSurface* surface =
        SceneIsland::instance ? SceneIsland::instance->GetComponent<eng::NavMeshSurface>() : nullptr;
    if (!surface || !surface->instance()) {
        state.SkipWithError("Island_1 has no navigation mesh");
        return;
    }
    const std::vector<Query> queries = landQueries(1000);
    constexpr float kSpawnRadius = 30;  // a creature snaps its point within its spawn radius
    std::vector<double> micros;
    micros.reserve(1 << 16);
    std::size_t next = 0;
    int complete = 0;
    eng::NavMeshPath path;
    for (auto _ : state) {
        const Query& q = queries[next++ % queries.size()];
        const auto start = std::chrono::steady_clock::now();
        auto snapped = NavMesh::SamplePosition(q.to, kSpawnRadius, NavMesh::AllAreas);
        const bool found =
            snapped && NavMesh::CalculatePath(q.from, snapped->position, NavMesh::AllAreas, path);
        const auto end = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(found);
        complete += found && path.status == eng::NavMeshPathStatus::Complete ? 1 : 0;
        if (micros.size() < micros.capacity()) {
            micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        }
    }
    if (!micros.empty()) {
        state.counters["median_us"] = percentile(micros, 0.5);
        state.counters["p99_us"] = percentile(micros, 0.99);
        state.counters["complete"] = static_cast<double>(complete) / static_cast<double>(state.iterations());
    }
}
BENCHMARK(BM_IslandPathQuery)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
