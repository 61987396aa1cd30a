// The creature culling's walk over a region's list of 500 creatures (the player in the middle, the
// creatures spread over 300 x 300 units, about a tenth of them within 50 units): one physics step's
// UpdateIndicator, with nothing changing, and with the player crossing the field so that creatures
// are switched off and on. Goal: at most 50 us a step.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/BenchWorld.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "game/animals/AnimalObject.h"
#include "game/animals/DistanceToAnimals.h"
#include "game/animals/NPCAnimalController.h"
#include "game/animals/SpawnAnimalController.h"
#include "game/world/SceneIsland.h"

namespace {

constexpr int kCreatures = 500;
constexpr int kDodo = 1007;

struct Field {
    DistanceToAnimals* cull = nullptr;
};

Field makeField(bench::BenchWorld& world) {
    world.engine().scenes().CreateScene("Island_1");
    auto* island = eng::GameObject::Create("Island_1")->AddComponent<SceneIsland>();
    island->Region = "Island_1";
    SceneIsland::instance = island;
    auto* spawner = eng::GameObject::Create("Spawner")->AddComponent<SpawnAnimalController>();
    eng::Random::setSeed(5);
    for (int n = 1; n <= kCreatures; ++n) {
        eng::GameObject* o = eng::GameObject::Create("Creature_" + std::to_string(n));
        o->setTag("Animals");
        o->transform()->setPosition(
            {eng::Random::range(-150.0f, 150.0f), 0, eng::Random::range(-150.0f, 150.0f)});
        o->AddComponent<NPCAnimalController>();
        auto* animal = o->AddComponent<AnimalObject>();
        animal->typeId = kDodo;
        animal->uniqueId = kDodo * 10000 + n;
        spawner->objects.emplace_back(animal);
    }
    eng::GameObject* player = eng::GameObject::Create("Player");
    Field field;
    field.cull = player->AddComponent<DistanceToAnimals>();
    for (int i = 0; i < 5; ++i) {
        world.frame();
    }
    return field;
}

void BM_CullingStill(benchmark::State& state) {
    bench::BenchWorld world;
    Field field = makeField(world);
    field.cull->UpdateIndicator();
    for (auto _ : state) {
        field.cull->UpdateIndicator();
    }
    state.counters["creatures"] = kCreatures;
}
BENCHMARK(BM_CullingStill)->Unit(benchmark::kMicrosecond);

// The player runs across the field at 8 units a step (far faster than any run), so every step some
// creatures change sides.
void BM_CullingPlayerCrossing(benchmark::State& state) {
    bench::BenchWorld world;
    Field field = makeField(world);
    eng::Transform* player = field.cull->transform();
    float x = -150;
    for (auto _ : state) {
        x = x > 150 ? -150 : x + 8;
        player->setPosition({x, 0, 0});
        field.cull->UpdateIndicator();
    }
    state.counters["creatures"] = kCreatures;
}
BENCHMARK(BM_CullingPlayerCrossing)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
