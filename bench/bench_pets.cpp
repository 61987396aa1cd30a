// The player's pet on the start island.
// - BM_RiddenWaterProbes/M: the two water rays a ridden pet casts every physics step from its water
//   line, for a Plesiosaur on land (0), at the surface of the bay (1) and deep under it (2).
#include <benchmark/benchmark.h>

#include <string>

#include "bench/BenchWorld.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "game/animals/AnimalComponentManager.h"
#include "game/animals/PetController.h"

namespace {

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
