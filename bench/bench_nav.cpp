// Navigation over an island-sized mesh: the build of a 600 m height field with some boxes on it, the
// load of the same mesh from its cache bytes, and one path query across it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/nav/NavBuild.h"
#include "engine/nav/NavCache.h"
#include "engine/nav/NavWorld.h"

namespace {

using eng::Vector3;

// Rolling ground of 2 m cells, 600 m across, with a hundred crates on it.
const eng::NavBuildSource& island() {
    static const eng::NavBuildSource source = [] {
        eng::NavBuildSource s;
        constexpr int cells = 300;
        constexpr float cell = 2;
        auto height = [](float x, float z) { return 3 * std::sin(x * 0.02f) * std::cos(z * 0.015f); };
        auto at = [&](int i, int j) {
            const float x = i * cell, z = j * cell;
            return Vector3{x, height(x, z), z};
        };
        for (int j = 0; j < cells; ++j) {
            for (int i = 0; i < cells; ++i) {
                s.addTriangle(at(i, j), at(i, j + 1), at(i + 1, j + 1), 0);
                s.addTriangle(at(i, j), at(i + 1, j + 1), at(i + 1, j), 0);
            }
        }
        for (int k = 0; k < 100; ++k) {
            const float x = 30 + (k % 10) * 55.0f, z = 30 + (k / 10) * 55.0f;
            const Vector3 c{x, height(x, z) + 1, z};
            const Vector3 h{2, 1.5f, 3};
            // The crate's top and its four sides.
            const Vector3 p[8] = {c + Vector3{-h.x, -h.y, -h.z}, c + Vector3{h.x, -h.y, -h.z},
                                  c + Vector3{h.x, -h.y, h.z},   c + Vector3{-h.x, -h.y, h.z},
                                  c + Vector3{-h.x, h.y, -h.z},  c + Vector3{h.x, h.y, -h.z},
                                  c + Vector3{h.x, h.y, h.z},    c + Vector3{-h.x, h.y, h.z}};
            s.addTriangle(p[4], p[7], p[6], 0);
            s.addTriangle(p[4], p[6], p[5], 0);
            for (int f = 0; f < 4; ++f) {
                const int a = f, b = (f + 1) % 4;
                s.addTriangle(p[a], p[a + 4], p[b + 4], 0);
                s.addTriangle(p[a], p[b + 4], p[b], 0);
            }
        }
        return s;
    }();
    return source;
}

struct Built {
    std::string bytes;
    std::uint64_t key = 0;
};

const Built& built() {
    static const Built b = [] {
        eng::Log::setQuiet(true);
        const eng::NavBuildSettings settings;
        eng::NavTileBuilder builder(island(), settings);
        return Built{eng::encodeNavCache(builder.buildAll(), eng::navSourceHash(island(), settings)),
                     eng::navSourceHash(island(), settings)};
    }();
    return b;
}

void BM_NavBuildIsland(benchmark::State& state) {
    const eng::NavBuildSettings settings;
    std::size_t tiles = 0;
    for (auto _ : state) {
        eng::NavTileBuilder builder(island(), settings);
        tiles = builder.buildAll().tiles.size();
        benchmark::DoNotOptimize(tiles);
    }
    state.counters["tiles"] = static_cast<double>(tiles);
    state.counters["triangles"] = static_cast<double>(island().triangleCount());
}
BENCHMARK(BM_NavBuildIsland)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_NavCachedLoadIsland(benchmark::State& state) {
    const Built& b = built();
    for (auto _ : state) {
        // What a second load does: the source's key, the bytes read and checked, the tiles joined.
        benchmark::DoNotOptimize(eng::navSourceHash(island(), eng::NavBuildSettings{}));
        eng::NavMeshData mesh;
        std::string why;
        eng::NavMeshInstance instance;
        if (!eng::decodeNavCache(b.bytes, b.key, mesh, why) || !instance.load(std::move(mesh), why)) {
            state.SkipWithError(why.c_str());
            break;
        }
    }
    state.counters["bytes"] = static_cast<double>(b.bytes.size());
}
BENCHMARK(BM_NavCachedLoadIsland)->Unit(benchmark::kMillisecond);

void BM_NavPathAcrossIsland(benchmark::State& state) {
    const Built& b = built();
    eng::NavMeshData mesh;
    std::string why;
    eng::NavMeshInstance instance;
    if (!eng::decodeNavCache(b.bytes, b.key, mesh, why) || !instance.load(std::move(mesh), why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    // Corner to corner past a row of crates, or a shorter walk of a quarter of the way.
    const float reach = state.range(0) == 0 ? 560.0f : 140.0f;
    auto start = instance.nearest({20, 0, 20}, {2, 10, 2}, eng::NavMesh::AllAreas);
    std::vector<Vector3> corners;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            instance.path(*start, {20 + reach, 0, 20 + reach}, eng::NavMesh::AllAreas, corners));
    }
    state.counters["corners"] = static_cast<double>(corners.size());
}
BENCHMARK(BM_NavPathAcrossIsland)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
