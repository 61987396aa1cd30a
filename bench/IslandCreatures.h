#pragma once

// The start island loaded for a benchmark, with helpers to place copies of its own creature models on
// its navigation mesh around the player: shared by the creature and the pet benchmarks.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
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
#include "game/animals/AnimalController.h"
#include "game/animals/AnimalObject.h"
#include "game/animals/NPCCollection.h"
#include "game/animals/NPCTemplate.h"
#include "game/animals/SpawnAnimalController.h"
#include "game/core/ParseObjects.h"
#include "game/player/MyPlayer.h"
#include "game/player/StatEnum.h"
#include "game/world/SceneIsland.h"

namespace bench {

inline double percentile(std::vector<double> samples, double p) {
    if (samples.empty()) {
        return 0;
    }
    std::sort(samples.begin(), samples.end());
    const auto at = static_cast<std::size_t>(p * static_cast<double>(samples.size() - 1) + 0.5);
    return samples[std::min(at, samples.size() - 1)];
}

// The island, loaded and settled; null with the benchmark skipped when it cannot serve.
inline SpawnAnimalController* loadIsland(bench::BenchWorld& world, benchmark::State& state) {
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
inline eng::Vector3 playerPoint() {
    SceneIsland* island = SceneIsland::instance;
    if (island && island->player) {
        return island->player->transform()->position();
    }
    if (island && island->SpawnPoint) {
        return island->SpawnPoint->transform()->position();
    }
    return eng::Vector3(0, 40, 0);
}

// The island's own creatures of species that walk on land, their models to copy.
inline std::vector<const eng::GameObject*> landModels(const SpawnAnimalController& spawner) {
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
inline std::vector<const eng::GameObject*> islandLandModels(bench::BenchWorld& world, benchmark::State& state,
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
inline void clearIsland(SpawnAnimalController& spawner) {
    for (const eng::Ref<UniqueObject>& listed : spawner.objects) {
        if (UniqueObject* object = listed.get()) {
            object->gameObject()->SetActive(false);
        }
    }
    spawner.objects.clear();
}

// `count` copies of the models on the walkable mesh within `radius` of `centre`, listed by the spawner;
// the number placed.
inline int placeCreatures(SpawnAnimalController& spawner, const std::vector<eng::GameObject*>& models,
                          int count, eng::Vector3 centre, float radius, int firstId) {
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

// Each iteration one engine frame of one physics step, timed up to the end of its physics step (brains,
// finders, physics) and whole; their medians and 99th percentiles go to the counters, in microseconds.
// Full health for the player before a frame, through its own model: a bitten player stays alive and
// remains every creature's target. One that a frame's bites did kill is brought back: true then.
inline bool keepPlayerAlive() {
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

// One frame of one physics step per iteration around a living player (see keepPlayerAlive), timed up to
// the end of its physics step and whole; with the frames after which the player was found hurt, and
// found dead (brought back): the timed crowd is the one around a living player while the second stays 0.
// `beforeFrame`, when given, runs before each frame, untimed too.
inline void timePhysicsSteps(BenchWorld& world, benchmark::State& state,
                             const std::function<void()>& beforeFrame = {}) {
    using Clock = std::chrono::steady_clock;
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
        if (beforeFrame) {
            beforeFrame();
        }
        start = Clock::now();
        world.engine().Frame(eng::Time::fixedDeltaTime());
        const Clock::time_point end = Clock::now();
        steps.push_back(std::chrono::duration<double, std::micro>(stepped - start).count());
        frames.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    state.counters["hurt_frames"] = bitten;
    state.counters["player_deaths"] = revived;
    state.counters["step_p50_us"] = percentile(steps, 0.5);
    state.counters["step_p99_us"] = percentile(steps, 0.99);
    state.counters["frame_p50_us"] = percentile(frames, 0.5);
    state.counters["frame_p99_us"] = percentile(frames, 0.99);
}

}  // namespace bench
