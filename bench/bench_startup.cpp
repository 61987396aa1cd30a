// Wall time of the two waits a player sees at start-up, headless on the shipped content: from the first
// scene to the main menu (the consent choice already stored; the logo's 3 s of game time pass on the
// virtual clock, so what is measured is the work of the frames and the scene loads), and from "New game"
// to the region ready with its seven interface scenes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

#include "bench/BenchWorld.h"
#include "engine/core/SceneManager.h"
#include "game/player/MyPlayer.h"
#include "game/services/Settings.h"
#include "tests/support/UiDriver.h"

namespace {

constexpr int kFrameLimit = 3000;
using Clock = std::chrono::steady_clock;

// Steps frames until `ready` holds; false when it never does within the limit.
bool frameUntil(bench::BenchWorld& world, const std::function<bool()>& ready) {
    for (int i = 0; i < kFrameLimit; ++i) {
        if (ready()) {
            return true;
        }
        world.frame();
    }
    return ready();
}

bool menuShown(bench::BenchWorld& world) {
    eng::GameObject* menu = eng::GameObject::Find("Canvas/PanelMenu/SelectType/BtnNormal");
    return world.engine().scenes().IsLoaded("UI_Menu") && menu && menu->activeInHierarchy();
}

bool regionReady(bench::BenchWorld& world) {
    return world.engine().scenes().IsLoaded("UI_RewardedChest") && !MyPlayer::instance().inMenu();
}

bool reachMenu(bench::BenchWorld& world) {
    TRV::GDPR::Settings::ConsentIsSelect(true);
    return world.engine().scenes().LoadSceneNow("Logo", eng::LoadSceneMode::Single) &&
           frameUntil(world, [&] { return menuShown(world); });
}

void StartToMainMenu(benchmark::State& state) {
    for (auto _ : state) {
        const auto start = Clock::now();
        {
            bench::BenchWorld world;
            if (!reachMenu(world)) {
                state.SkipWithError("the main menu never showed");
                return;
            }
            state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        }
    }
}
BENCHMARK(StartToMainMenu)->UseManualTime()->Unit(benchmark::kMillisecond);

void NewGameToRegionReady(benchmark::State& state) {
    for (auto _ : state) {
        bench::BenchWorld world;
        if (!reachMenu(world)) {
            state.SkipWithError("the main menu never showed");
            return;
        }
        const auto start = Clock::now();
        if (!test::clickButton("Canvas/PanelMenu/SelectType/BtnNormal") ||
            !test::clickButton("Canvas/PanelMenu/NormalType/BtnNewGame")) {
            state.SkipWithError("the new-game button cannot be pressed");
            return;
        }
        if (!frameUntil(world, [&] { return regionReady(world); })) {
            state.SkipWithError("the region never became ready");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
}
BENCHMARK(NewGameToRegionReady)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
