// The pet on the living island: the start island with its creature spawner and navigation mesh, copies
// of the island's land creatures around the player, and the player's pet called through the tame
// manager, stepped at the game's physics step.
// - BM_PetStep/N: one engine frame of one physics step (1/50 s) with an aggressive Raptor pet beside the
//   player and N creatures active near it, timed up to the end of its physics step (brains, finders,
//   physics) and whole. Median and 99th percentile per frame.
// - BM_RiddenWaterProbes/M: the two water rays a ridden pet casts every physics step from its water
//   line, for a Plesiosaur on land (0), at the surface of the bay (1) and deep under it (2).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/BenchWorld.h"
#include "bench/IslandCreatures.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Resources.h"
#include "engine/math/Quaternion.h"
#include "engine/nav/NavMesh.h"
#include "game/animals/AnimalComponentManager.h"
#include "game/animals/NPCCollection.h"
#include "game/animals/PetController.h"
#include "game/animals/PlayerPet.h"
#include "game/animals/TameManager.h"
#include "game/core/ParseObjects.h"
#include "game/core/WorldEvents.h"
#include "game/player/MyPlayer.h"
#include "game/world/SceneIsland.h"

namespace {

// The island with `creatures` copies of its land creatures around the player and the named species
// called as the pet beside the player; null, with the benchmark skipped, when any of it cannot be had.
PetController* petIsland(bench::BenchWorld& world, benchmark::State& state, int creatures,
                         const std::string& species, PlayerPetType command) {
    SpawnAnimalController* spawner = nullptr;
    const std::vector<const eng::GameObject*> found = bench::islandLandModels(world, state, spawner);
    if (found.empty()) {
        return nullptr;
    }
    std::vector<eng::GameObject*> models;
    for (const eng::GameObject* model : found) {
        eng::GameObject* kept = eng::Instantiate(*model);
        kept->SetActive(false);
        models.push_back(kept);
    }
    bench::clearIsland(*spawner);
    const eng::Vector3 centre = bench::playerPoint();
    if (bench::placeCreatures(*spawner, models, creatures, centre, 20, 900'000) < creatures) {
        state.SkipWithError("the island's mesh around the player has too few walkable points");
        return nullptr;
    }
    const std::shared_ptr<NPCCollection> npcs = ParseObjects::instance().npcs();
    const auto hit = eng::NavMesh::SamplePosition(centre + eng::Vector3(3, 0, 0), 10, eng::NavMesh::AllAreas);
    PlayerPet& pet = MyPlayer::instance().pet;
    pet.template_ = npcs ? npcs->GetTemplateByName(species) : nullptr;
    TameManager* tame = SceneIsland::instance ? SceneIsland::instance->tameManager.get() : nullptr;
    if (!pet.template_ || !hit || !tame) {
        state.SkipWithError(("no " + species + ", no ground beside the player or no tame manager").c_str());
        return nullptr;
    }
    pet.id = pet.template_->npc_id;
    pet.HP = pet.MAX_HP();
    pet.type = command;
    pet.position = hit->position;
    pet.rotation = eng::Quaternion::identity();
    WorldEvents::TameNewPet();
    if (!tame->petController) {
        state.SkipWithError(("the pet " + species + " got no body").c_str());
        return nullptr;
    }
    // Settle: the creatures and the pet start, idle, pick their first walks.
    for (int i = 0; i < 100; ++i) {
        world.engine().Frame(eng::Time::fixedDeltaTime());
    }
    return tame->petController.get();
}

void BM_PetStep(benchmark::State& state) {
    bench::BenchWorld world;
    const int creatures = static_cast<int>(state.range(0));
    PetController* pet = petIsland(world, state, creatures, "Raptor", PlayerPetType::AGGRESSIVE);
    if (!pet) {
        return;
    }
    // The pet is kept alive too, so that the crowd keeps fighting it: a dead pet leaves the island.
    PlayerPet& kept = MyPlayer::instance().pet;
    int petHurt = 0;
    bench::timePhysicsSteps(world, state, [&] {
        const float max = kept.MAX_HP();
        if (kept.HP < max) {
            ++petHurt;
            kept.AddHP(max - kept.HP);
        }
    });
    state.counters["pet_hurt_frames"] = petHurt;
    if (!pet->gameObject()->activeInHierarchy()) {
        state.SkipWithError("the pet left the island");
    }
}
BENCHMARK(BM_PetStep)->Arg(0)->Arg(60)->Unit(benchmark::kMicrosecond)->Iterations(3000);

void BM_RiddenWaterProbes(benchmark::State& state) {
    bench::BenchWorld world;
    std::string error;
    if (!world.engine().scenes().LoadSceneNow("Island_1", eng::LoadSceneMode::Single, &error)) {
        state.SkipWithError(("Island_1 does not load: " + error).c_str());
        return;
    }
    eng::GameObject* model = eng::Instantiate("prefab/Animals/Plesiosaur");
    if (!model || !model->GetComponent<AnimalComponentManager>()) {
        state.SkipWithError("no Plesiosaur model");
        return;
    }
    PetController* pet = model->GetComponent<AnimalComponentManager>()->SetPet();
    for (int i = 0; i < 5; ++i) {
        world.frame();
    }
    pet->setEnabled(false);  // the probes alone, not the brain's step around them
    // On the plateau, at the bay's surface (the sea lies at 35, the water line 1.2 up the body), far
    // under it. Placed after the frames, where the agent would have moved it.
    const eng::Vector3 where[] = {{20, 40, 0}, {0, 33.2f, 50}, {0, 29, 50}};
    model->transform()->setPosition(where[state.range(0)]);
    for (auto _ : state) {
        pet->toNextWaterCheck = -1;
        pet->onWater = false;  // never a swimmer ashore: that dismisses the pet
        pet->CheckWaterStatus();
        benchmark::DoNotOptimize(pet->inWater);
    }
    state.counters["deep"] = pet->inWater;
    state.counters["surface"] = pet->onWater;
}
BENCHMARK(BM_RiddenWaterProbes)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
