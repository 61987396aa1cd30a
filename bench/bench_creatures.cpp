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

using Clock = std::chrono::steady_clock;

double percentile(std::vector<double> samples, double p) {
    if (samples.empty()) {
        return 0;
    }
    std::sort(samples.begin(), samples.end());
    const auto at = static_cast<std::size_t>(p * static_cast<double>(samples.size() - 1) + 0.5);
    return samples[std::min(at, samples.size() - 1)];
}

// The island, loaded and settled; null with the benchmark skipped when it cannot serve.
SpawnAnimalController* loadIsland(bench::BenchWorld& world, benchmark::State& state) {
    std::string error;
    if (!world.engine().scenes().LoadSceneNow("Island_1", eng::LoadSceneMode::Single, &error)) {
        state.SkipWithError(("Island_1 does not load: " + error).c_str());
        return nullptr;
    }
    for (int i = 0; i < 30; ++i) {
        world.frame();
    }
    SpawnAnimalController* spawner =
        SceneIsland::instance ? SceneIsland::instance->spawnAnimalController.get() : nullptr;
    if (!spawner || spawner->objects.empty()) {
        state.SkipWithError("Island_1 has no creature spawner with creatures");
        return nullptr;
    }
    return spawner;
}

// Where the creatures gather: the player, else the island's spawn point.
eng::Vector3 playerPoint() {
    SceneIsland* island = SceneIsland::instance;
    if (island && island->player) {
        return island->player->transform()->position();
    }
    if (island && island->SpawnPoint) {
        return island->SpawnPoint->transform()->position();
    }
    return eng::Vector3(0, 40, 0);
}

// Full health for the player before a frame, through its own model: a bitten player stays alive and
// remains every creature's target. One that a frame's bites did kill is brought back: true then.
bool keepPlayerAlive() {
    MyPlayer& player = MyPlayer::instance();
    const float hp = player.stats.GetStatValue(StatEnum::HP);
    if (hp <= 0) {
        player.Resurrect();
        return true;
    }
    const float max = player.stats.GetStatValue(StatEnum::MAX_HP);
    if (hp < max) {
        player.AddHP("bench", max - hp);
    }
    return false;
}

// The island's own creatures of species that walk on land, their models to copy.
std::vector<const eng::GameObject*> landModels(const SpawnAnimalController& spawner) {
    std::vector<const eng::GameObject*> models;
    for (const eng::Ref<UniqueObject>& listed : spawner.objects) {
        const auto* creature = dynamic_cast<const AnimalObject*>(listed.get());
        const std::shared_ptr<NPCCollection> npcs = ParseObjects::instance().npcs();
        const std::shared_ptr<NPCTemplate> species =
            npcs && creature ? npcs->GetTemplateById(creature->typeId) : nullptr;
        if (!species || species->tame.can_fly || species->tame.canSwim || species->tame.canUnderwater ||
            species->tame.canBottom || !creature->gameObject()->GetComponent<AnimalController>()) {
            continue;
        }
        const bool known = std::any_of(models.begin(), models.end(), [&](const eng::GameObject* m) {
            return m->name() == creature->gameObject()->name();
        });
        if (!known) {
            models.push_back(creature->gameObject());
        }
    }
    return models;
}

// The island loaded with its spawner, and its land models to copy; empty, with the benchmark skipped,
// when either is missing.
std::vector<const eng::GameObject*> islandLandModels(bench::BenchWorld& world, benchmark::State& state,
                                                     SpawnAnimalController*& spawner) {
    spawner = loadIsland(world, state);
    if (!spawner) {
        return {};
    }
    std::vector<const eng::GameObject*> found = landModels(*spawner);
    if (found.empty()) {
        state.SkipWithError("Island_1 has no land creature with a brain to copy");
    }
    return found;
}

// Takes the island's own creatures off the spawner's list and out of the world, so that exactly the
// placed ones run.
void clearIsland(SpawnAnimalController& spawner) {
    for (const eng::Ref<UniqueObject>& listed : spawner.objects) {
        if (UniqueObject* object = listed.get()) {
            object->gameObject()->SetActive(false);
        }
    }
    spawner.objects.clear();
}

// `count` copies of the models on the walkable mesh within `radius` of `centre`, listed by the spawner;
// the number placed.
int placeCreatures(SpawnAnimalController& spawner, const std::vector<eng::GameObject*>& models, int count,
                   eng::Vector3 centre, float radius, int firstId) {
    int placed = 0;
    for (int tries = 0; placed < count && tries < count * 20; ++tries) {
        const float angle = eng::Random::range(0.0f, 6.2831853f);
        const float r = eng::Random::range(3.0f, radius);
        const eng::Vector3 guess = centre + eng::Vector3(std::cos(angle) * r, 0, std::sin(angle) * r);
        const auto hit = eng::NavMesh::SamplePosition(guess, 10, eng::NavMesh::AllAreas);
        if (!hit) {
            continue;
        }
        eng::GameObject* copy = eng::Instantiate(*models[static_cast<std::size_t>(placed) % models.size()]);
        copy->transform()->setPosition(hit->position);
        auto* creature = copy->GetComponent<AnimalObject>();
        creature->uniqueId = firstId + placed;
        copy->SetActive(true);
        spawner.objects.emplace_back(creature);
        ++placed;
    }
    return placed;
}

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
        keepPlayerAlive();
        world.engine().Frame(eng::Time::fixedDeltaTime());
    }
    Clock::time_point start;
    Clock::time_point stepped;
    world.engine().addPhaseHook(eng::FramePhase::FixedStep, [&] { stepped = Clock::now(); });
    std::vector<double> steps;
    std::vector<double> frames;
    int revived = 0;
    int bitten = 0;
    for (auto _ : state) {
        const float hpBefore = MyPlayer::instance().stats.GetStatValue(StatEnum::HP);
        revived += keepPlayerAlive() ? 1 : 0;
        bitten += hpBefore < MyPlayer::instance().stats.GetStatValue(StatEnum::MAX_HP) ? 1 : 0;
        start = Clock::now();
        world.engine().Frame(eng::Time::fixedDeltaTime());
        const Clock::time_point end = Clock::now();
        steps.push_back(std::chrono::duration<double, std::micro>(stepped - start).count());
        frames.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    int active = 0;
    for (const eng::Ref<UniqueObject>& listed : spawner->objects) {
        active += listed && listed->gameObject()->activeInHierarchy() ? 1 : 0;
    }
    state.counters["creatures"] = active;
    // Frames after which the player was found hurt, and found dead (brought back); the timed crowd is
    // the one around a living player while the second stays 0.
    state.counters["hurt_frames"] = bitten;
    state.counters["player_deaths"] = revived;
    state.counters["step_p50_us"] = percentile(steps, 0.5);
    state.counters["step_p99_us"] = percentile(steps, 0.99);
    state.counters["frame_p50_us"] = percentile(frames, 0.5);
    state.counters["frame_p99_us"] = percentile(frames, 0.99);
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
