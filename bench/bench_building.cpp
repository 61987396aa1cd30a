// Cost of building in a large base: one frame of the ghost of the 500th piece (the aim ray through the
// screen centre, the snapping and the validity check with its ray down and its overlap box) among 499
// foundations, and loading and clearing a region's save of 50 and 500 pieces (the enciphered record
// read, the book filled and every piece taken from the pool and made a built piece, then all of them
// given back).
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

#include "bench/BenchWorld.h"
#include "bench/RatioReport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "game/core/MApplication.h"
#include "game/persistence/SaveBuildings.h"
#include "game/player/MyPlayer.h"
#include "game/world/BuildBlock.h"
#include "game/world/BuildScript.h"
#include "game/world/PullObjects.h"
#include "game/world/SpawnBuildingController.h"

namespace {

constexpr int kFoundation = 801;  // WoodFoundation
constexpr int kRow = 25;

// Flat ground at y 0, build mode, the spawner and `pieces` wooden foundations in rows of 25 cells of
// 4 m, their tops flush with the ground, the camera at the far edge of the base looking into it.
class Base {
public:
    explicit Base(int pieces) {
        MyPlayer::NewGame();
        eng::GameObject::Create("Pool")->AddComponent<PullObjects>();
        eng::GameObject* ground = eng::GameObject::Create("Ground");
        ground->setTag("Map");
        ground->transform()->setPosition({0, -0.5f, 0});
        ground->AddComponent<eng::BoxCollider>()->size = {1000, 1, 1000};

        const float far = 4.0f * (pieces / kRow);
        eng::GameObject* eye = eng::GameObject::Create("Camera");
        eye->setTag("MainCamera");
        eye->transform()->setPosition({48, 1.6f, far + 1});
        camera_ = eye->AddComponent<eng::Camera>();
        eye->transform()->LookAt({48, 0, far + 5});
        MApplication::instance()->UpdateScreenCenter(static_cast<int>(camera_->pixelWidth()),
                                                     static_cast<int>(camera_->pixelHeight()));

        eng::GameObject* hud = eng::GameObject::Create("Build");
        build_ = hud->AddComponent<BuildScript>();
        eng::GameObject* buildings = eng::GameObject::Create("Buildings");
        buildings->AddComponent<SpawnBuildingController>()->parent = eng::Ref<eng::GameObject>(buildings);
        world_.frame();

        MyPlayer& player = MyPlayer::instance();
        for (int i = 0; i < pieces; ++i) {
            player.AddItemSilently("WoodFoundation", 1);
            player.BuildingSpawn(kFoundation, -1, {4.0f * (i % kRow), -1, 4.0f * (i / kRow)}, 0);
        }
        world_.frame();
    }

    BuildScript& build() { return *build_; }
    void frame() { world_.frame(); }

private:
    bench::BenchWorld world_;
    eng::Camera* camera_ = nullptr;
    BuildScript* build_ = nullptr;
};

void PlaceThe500thPieceOfABase(benchmark::State& state) {
    Base base(499);
    base.build().SetBuildType("WoodFoundation");
    Veldrin::Building::BuildBlock* ghost = base.build().moveObjects.get();
    if (!ghost) {
        state.SkipWithError("no ghost of the foundation");
        return;
    }
    for (auto _ : state) {
        base.build().Update();
        ghost->ChecksCanBuild();
        benchmark::DoNotOptimize(ghost->canBuild);
    }
    state.counters["standing"] = static_cast<double>(SpawnBuildingController::instance()->buildings.size());
    state.counters["green"] = ghost->canBuild ? 1 : 0;
}
BENCHMARK(PlaceThe500thPieceOfABase)->Unit(benchmark::kMicrosecond);

// A region's save of `pieces` pieces: loaded, and cleared again (every piece back to the pool), each
// timed without the other. Ten times the pieces should cost ten times as much.
class SavedBase {
public:
    explicit SavedBase(int pieces) : base_(pieces) {
        Veldrin::Save::SaveBuildings record;
        record.buildings = MyPlayer::instance().buildings.GetBuildings();
        Veldrin::Save::SaveBuildings::SaveCurrentBuildings(record);
    }
    void load() {
        const std::shared_ptr<Veldrin::Save::SaveBuildings> loaded =
            Veldrin::Save::SaveBuildings::LoadFromPersistentData();
        MyPlayer& player = MyPlayer::instance();
        player.buildings.SetBuildings(loaded->buildings);
        player.buildings.Load();
    }
    static void clear() { MyPlayer::instance().buildings.Clear(); }

private:
    Base base_;
};

void LoadASaveOfABase(benchmark::State& state) {
    SavedBase base(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        SavedBase::clear();
        state.ResumeTiming();
        base.load();
    }
    state.counters["standing"] = static_cast<double>(SpawnBuildingController::instance()->buildings.size());
}
BENCHMARK(LoadASaveOfABase)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

void ClearABase(benchmark::State& state) {
    SavedBase base(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        SavedBase::clear();
        base.load();
        state.ResumeTiming();
        SavedBase::clear();
    }
    state.counters["standing"] = static_cast<double>(SpawnBuildingController::instance()->buildings.size());
}
BENCHMARK(ClearABase)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::runWithRatios(
        argc, argv,
        {{"LoadASaveOfABase/500", "LoadASaveOfABase/50", 15.0}, {"ClearABase/500", "ClearABase/50", 15.0}});
}
