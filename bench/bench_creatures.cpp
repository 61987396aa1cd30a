// The living island's creatures: the start island with its creature spawner and navigation mesh, and
// copies of the island's own creature models (brain, finder, agent, animator) placed on the mesh around
// the player, stepped at the game's physics step.
// - BM_CreatureStep/N: one engine frame of one physics step (1/50 s) with N creatures active near the
//   player (0 is the island's own frame to set the rest against). The frame is timed twice: up to the
//   end of its physics step (brains, finders, physics), and whole (agents, animators, render lists).
//   Median and 99th percentile per frame. The placing is seeded, so every run times the same crowd, and
//   the worst one: the player's health is topped up before each frame, outside the timing, so it never
//   dies and all N keep closing on it (contacts, finder triggers, bites, paths) instead of calming down
//   around a body.
// - BM_CreatureCulling: one pass of the distance culling over a spawner list of 500 creatures, most of
//   them beyond its 50 units.
// - BM_IslandPathQuery: a path between two random points of the island's walkable mesh.
// - BM_StandingCreatureAsksNoPath: a calm creature stepped for a minute of play as its species is, then
//   a minute with no walk or run speed; the paths that appear on its brain or agent are counted: some,
//   then none.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchWorld.h"
#include "bench/IslandCreatures.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/animals/AnimalController.h"
#include "game/animals/AnimalObject.h"
#include "game/animals/DistanceToAnimals.h"
#include "game/animals/NPCCollection.h"
#include "game/animals/NPCTemplate.h"
#include "game/animals/SpawnAnimalController.h"
#include "game/core/ParseObjects.h"
#include "game/player/MyPlayer.h"
#include "game/player/StatEnum.h"
#include "game/world/SceneIsland.h"

namespace {

using bench::clearIsland;
using bench::islandLandModels;
using bench::loadIsland;
using bench::percentile;
using bench::placeCreatures;
using bench::playerPoint;
using Clock = std::chrono::steady_clock;


void BM_CreatureStep(benchmark::State& state) {
    bench::BenchWorld world;
    SpawnAnimalController* spawner = nullptr;
    const std::vector<const eng::GameObject*> found = islandLandModels(world, state, spawner);
    if (found.empty()) {
        return;
    }
    // Copies are made from live objects kept aside, inactive, so that the originals run no brain.
    std::vector<eng::GameObject*> models;
    for (const eng::GameObject* model : found) {
        eng::GameObject* kept = eng::Instantiate(*model);
        kept->SetActive(false);
        models.push_back(kept);
    }
    clearIsland(*spawner);
    eng::Random::setSeed(31);
    const int wanted = static_cast<int>(state.range(0));
    const int placed = wanted ? placeCreatures(*spawner, models, wanted, playerPoint(), 20, 900'000) : 0;
    if (placed < wanted) {
        state.SkipWithError("the island's mesh around the player has too few walkable points");
        return;
    }
    // Settle: the creatures start, idle, pick their first walks.
    for (int i = 0; i < 100; ++i) {
        bench::keepPlayerAlive();
        world.engine().Frame(eng::Time::fixedDeltaTime());
    }
    bench::timePhysicsSteps(world, state);
    int active = 0;
    for (const eng::Ref<UniqueObject>& listed : spawner->objects) {
        active += listed && listed->gameObject()->activeInHierarchy() ? 1 : 0;
    }
    state.counters["creatures"] = active;
}
BENCHMARK(BM_CreatureStep)->Arg(0)->Arg(60)->Unit(benchmark::kMicrosecond)->Iterations(3000);

void BM_CreatureCulling(benchmark::State& state) {
    bench::BenchWorld world;
    SpawnAnimalController* spawner = nullptr;
    const std::vector<const eng::GameObject*> found = islandLandModels(world, state, spawner);
    if (found.empty()) {
        return;
    }
    std::vector<eng::GameObject*> models(found.size());
    std::transform(found.begin(), found.end(), models.begin(), [](const eng::GameObject* m) {
        eng::GameObject* kept = eng::Instantiate(*m);
        kept->SetActive(false);
        return kept;
    });
    clearIsland(*spawner);
    const eng::Vector3 centre = playerPoint();
    // The island is some 300 units across: most of the list stands beyond the culling's 50 units.
    const int placed = placeCreatures(*spawner, models, 500, centre, 150, 800'000);
    if (placed < 500) {
        state.SkipWithError("the island's mesh has too few walkable points for 500 creatures");
        return;
    }
    eng::GameObject* eye = eng::GameObject::Create("CullingEye");
    eye->transform()->setPosition(centre);
    auto* culling = eye->AddComponent<DistanceToAnimals>();
    culling->UpdateIndicator();
    world.frame();
    for (auto _ : state) {
        culling->UpdateIndicator();
    }
    int active = 0;
    for (const eng::Ref<UniqueObject>& listed : spawner->objects) {
        active += listed && listed->gameObject()->activeInHierarchy() ? 1 : 0;
    }
    state.counters["listed"] = static_cast<double>(spawner->objects.size());
    state.counters["near"] = active;
}
BENCHMARK(BM_CreatureCulling)->Unit(benchmark::kMicrosecond);

void BM_IslandPathQuery(benchmark::State& state) {
    bench::BenchWorld world;
    if (!loadIsland(world, state)) {
        return;
    }
    const eng::Vector3 centre = playerPoint();
    std::vector<eng::Vector3> points;
    for (int tries = 0; points.size() < 200 && tries < 4000; ++tries) {
        const eng::Vector3 guess =
            centre + eng::Vector3(eng::Random::range(-80.0f, 80.0f), 0, eng::Random::range(-80.0f, 80.0f));
        if (const auto hit = eng::NavMesh::SamplePosition(guess, 10, 1 << eng::NavMesh::kWalkable)) {
            points.push_back(hit->position);
        }
    }
    if (points.size() < 2) {
        state.SkipWithError("the island has no walkable mesh");
        return;
    }
    std::vector<double> times;
    eng::NavMeshPath path;
    std::size_t i = 0;
    for (auto _ : state) {
        const eng::Vector3 from = points[i % points.size()];
        const eng::Vector3 to = points[(i * 7 + 3) % points.size()];
        ++i;
        const Clock::time_point start = Clock::now();
        eng::NavMesh::CalculatePath(from, to, 1 << eng::NavMesh::kWalkable, path);
        times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        benchmark::DoNotOptimize(path.corners.data());
    }
    state.counters["p50_us"] = percentile(times, 0.5);
    state.counters["p99_us"] = percentile(times, 0.99);
}
BENCHMARK(BM_IslandPathQuery)->Unit(benchmark::kMicrosecond);

void BM_StandingCreatureAsksNoPath(benchmark::State& state) {
    bench::BenchWorld world;
    SpawnAnimalController* spawner = nullptr;
    const std::vector<const eng::GameObject*> found = islandLandModels(world, state, spawner);
    if (found.empty()) {
        return;
    }
    eng::GameObject* model = eng::Instantiate(*found.front());
    model->SetActive(false);
    clearIsland(*spawner);
    // Out of its finder's reach of the player, within the culling's: calm, and awake.
    if (placeCreatures(*spawner, {model}, 1, playerPoint() + eng::Vector3(30, 0, 0), 8, 700'000) != 1) {
        state.SkipWithError("no walkable point near the player");
        return;
    }
    // Its start (which gives it the catalogue's species) comes first.
    world.frame();
    auto* brain = spawner->objects.front()->gameObject()->GetComponent<AnimalController>();
    // A path asked for shows on the brain or its agent: count each time one appears (one it already
    // had is not asked for again).
    const auto pathsOver = [&](int frames) {
        const auto hasPath = [brain] {
            const eng::NavMeshAgent* agent = brain->navAget();
            return !brain->path.corners.empty() || (agent && agent->hasPath());
        };
        int asked = 0;
        bool had = hasPath();
        for (int i = 0; i < frames; ++i) {
            world.engine().Frame(eng::Time::fixedDeltaTime());
            const bool has = hasPath();
            asked += has && !had ? 1 : 0;
            had = has;
        }
        return asked;
    };
    int walking = 0;
    int standing = 0;
    for (auto _ : state) {
        // The count sees the walks of the species as it is...
        walking = pathsOver(3000);
        // ...and none once it can neither walk nor run: its own copy of the definition.
        auto still = std::make_shared<NPCTemplate>(*brain->species());
        still->stats.run_speed = 0;
        still->stats.walk_speed = 0;
        brain->SetTemplate(still);
        standing = pathsOver(3000);
    }
    state.counters["paths_walking"] = walking;
    state.counters["paths_standing"] = standing;
    if (walking == 0) {
        state.SkipWithError("the count saw no path of a creature that walks");
    } else if (standing != 0) {
        state.SkipWithError("a creature that cannot move asked for a path");
    }
}
BENCHMARK(BM_StandingCreatureAsksNoPath)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
