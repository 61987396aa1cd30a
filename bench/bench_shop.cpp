// The shop on a new normal game, headless (no draw), on the shipped content.
// - OpenShop/0: the menu's Shop tab opened as the HUD opens it (the catalogue read afresh), then its gold
//   tab, a frame after each, and its special tab, whose cards come in one after another and show their
//   pets' previews within half a second. Its time is the CPU time of the game's thread without the
//   frames' render phase (the draw: headless, the culling and recording for every camera, the previews'
//   own among them), which is counted apart as draw_ms. The previews were built by an earlier opening,
//   as they are kept for the life of the menu scene.
// - OpenShop/1: the same on the first opening of a new game, the previews built by it.
// - IdleMenuFrames: as many frames of the open menu on its player tab: what the frames cost beside the
//   shop's own work.
// - PurchaseAgainstRaw: a gold purchase's commit (the price taken and the reward queued in one save
//   generation, as the item tab buys) beside the bytes of the records it wrote, written the plain safe
//   way (write, fsync, rename, folder fsync), alternately; the queue is claimed between the pairs,
//   untimed. Goal: at most 2x.
#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "bench/BenchWorld.h"
#include "bench/Paired.h"
#include "bench/RatioReport.h"
#include "engine/core/AtomicWrite.h"
#include "engine/core/DataFolder.h"
#include "engine/core/SceneManager.h"
#include "game/core/Balance.h"
#include "game/core/OptionTabs.h"
#include "game/core/PanelOption.h"
#include "game/core/ParseObjects.h"
#include "game/core/SceneOption.h"
#include "game/economy/PanelShop.h"
#include "game/economy/PendingRewards.h"
#include "game/economy/ShopCollection.h"
#include "game/economy/ShopTemplate.h"
#include "game/player/MyPlayer.h"
#include "game/services/Settings.h"
#include "tests/support/UiDriver.h"

namespace {

namespace fs = std::filesystem;
using Veldrin::Interface::Game::Shop::PanelShop;

constexpr int kFrameLimit = 3000;
// Frames of the special tab: its cards and their previews are all in by the tenth.
constexpr int kSpecialTabFrames = 15;

bool frameUntil(bench::BenchWorld& world, const std::function<bool()>& ready) {
    for (int i = 0; i < kFrameLimit && !ready(); ++i) {
        world.frame();
    }
    return ready();
}

// From the first scene to a new normal game with its interface scenes, as a player starts one.
bool newGame(bench::BenchWorld& world) {
    TRV::GDPR::Settings::ConsentIsSelect(true);
    if (!world.engine().scenes().LoadSceneNow("Logo", eng::LoadSceneMode::Single) || !frameUntil(world, [&] {
            eng::GameObject* button = eng::GameObject::Find("Canvas/PanelMenu/SelectType/BtnNormal");
            return world.engine().scenes().IsLoaded("UI_Menu") && button && button->activeInHierarchy();
        })) {
        return false;
    }
    return test::clickButton("Canvas/PanelMenu/SelectType/BtnNormal") &&
           test::clickButton("Canvas/PanelMenu/NormalType/BtnNewGame") &&
           frameUntil(world,
                      [&] {
                          return world.engine().scenes().IsLoaded("UI_RewardedChest") &&
                                 !MyPlayer::instance().inMenu();
                      }) &&
           SceneOption::instance && SceneOption::instance->panelOption && PanelShop::Current();
}

// The calling thread's CPU time in seconds.
double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Sums the CPU time of the frames' render phase: from the end of the late-update phase to the end of
// the render phase, whose own hooks were added before these.
struct DrawClock {
    void watch(eng::Engine& engine) {
        engine.addPhaseHook(eng::FramePhase::LateUpdate, [this] { started = threadSeconds(); });
        engine.addPhaseHook(eng::FramePhase::Render, [this] { seconds += threadSeconds() - started; });
    }
    double started = 0;
    double seconds = 0;
};

// Times `work` as the game's own CPU time, the draw taken out.
template <class Work>
void timeWithoutDraw(benchmark::State& state, DrawClock& draw, Work work) {
    const double drawBefore = draw.seconds;
    const double start = threadSeconds();
    work();
    const double drawn = draw.seconds - drawBefore;
    state.SetIterationTime(threadSeconds() - start - drawn);
    state.counters["draw_ms"] += drawn * 1e3;
}

PanelOption& menu() {
    return *SceneOption::instance->panelOption;
}

// The shop opened on its item tab, then the gold tab, then the special tab, a frame after each.
void openShop(bench::BenchWorld& world) {
    menu().ShowGroup(OptionTabs::Shop);
    world.frame();
    PanelShop* shop = PanelShop::Current();
    shop->SetSelectType(ShopItemType::GOLD);
    world.frame();
    shop->SetSelectType(ShopItemType::SPECIAL);
    for (int i = 0; i < kSpecialTabFrames; ++i) {
        world.frame();
    }
}

void closeMenu(bench::BenchWorld& world) {
    menu().Hide();
    world.frame();
}

void OpenShop(benchmark::State& state) {
    const bool first = state.range(0) == 1;
    DrawClock draw;
    std::unique_ptr<bench::BenchWorld> world = std::make_unique<bench::BenchWorld>();
    if (!newGame(*world)) {
        state.SkipWithError("no new game");
        return;
    }
    draw.watch(world->engine());
    if (!first) {
        openShop(*world);
        closeMenu(*world);
    }
    std::size_t previews = 0;
    for (auto _ : state) {
        timeWithoutDraw(state, draw, [&] { openShop(*world); });
        state.PauseTiming();
        previews = PanelShop::Current()->NpcPrefabs.size();
        closeMenu(*world);
        if (first) {
            world.reset();
            world = std::make_unique<bench::BenchWorld>();
            if (!newGame(*world)) {
                state.SkipWithError("no new game");
                return;
            }
            draw.watch(world->engine());
        }
        state.ResumeTiming();
    }
    state.counters["draw_ms"] /= static_cast<double>(state.iterations());
    state.counters["previews"] = static_cast<double>(previews);
    state.counters["entries"] = static_cast<double>(ParseObjects::instance().shop()->Templates.size());
}
BENCHMARK(OpenShop)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ComputeStatistics("min", bench::fastest);
BENCHMARK(OpenShop)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(3)
    ->ComputeStatistics("min", bench::fastest);

void IdleMenuFrames(benchmark::State& state) {
    bench::BenchWorld world;
    if (!newGame(world)) {
        state.SkipWithError("no new game");
        return;
    }
    DrawClock draw;
    draw.watch(world.engine());
    menu().ShowGroup(OptionTabs::Player);
    world.frame();
    for (auto _ : state) {
        timeWithoutDraw(state, draw, [&] {
            for (int i = 0; i < kSpecialTabFrames + 2; ++i) {
                world.frame();
            }
        });
    }
    state.counters["draw_ms"] /= static_cast<double>(state.iterations());
}
BENCHMARK(IdleMenuFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ComputeStatistics("min", bench::fastest);

// A saved record as a commit left it.
struct Record {
    fs::file_time_type written;
    std::string bytes;
};

// Every record file under the save folder (not the Old copies a save keeps beside them).
std::map<fs::path, Record> saveFiles() {
    std::map<fs::path, Record> files;
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(eng::DataFolder::persistentDataPath(), ec)) {
        if (entry.is_regular_file() && !entry.path().filename().string().ends_with("Old.xml")) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            files[entry.path()] = {entry.last_write_time(), bytes.str()};
        }
    }
    return files;
}

// The plain safe write of the records one commit wrote, file by file into a folder of its own.
struct RawRecords {
    bool operator()() const { return bench::writeRaw(folder, files); }
    std::vector<std::pair<std::string, std::string>> files;
    fs::path folder;
};

void PurchaseAgainstRaw(benchmark::State& state) {
    bench::BenchWorld world;
    if (!newGame(world)) {
        state.SkipWithError("no new game");
        return;
    }
    menu().ShowGroup(OptionTabs::Shop);
    world.frame();
    PanelShop* shop = PanelShop::Current();
    const std::shared_ptr<ShopTemplate> entry = ParseObjects::instance().shop()->GetTemplate("shop_wood");
    if (!entry || entry->currency != Currency::GOLD) {
        state.SkipWithError("no gold entry shop_wood");
        return;
    }
    Balance::golds(1e9f);
    MyPlayer::instance().SaveAllInGame();
    const auto buy = [&] { shop->BuyItem(entry, "Bench"); };
    const auto claim = [] { return PendingRewards::instance().ClaimHead(); };
    buy();
    claim();
    // The records one purchase's commit writes (rewritten, whether their bytes changed or not).
    const std::map<fs::path, Record> before = saveFiles();
    const std::uint64_t fsyncsBefore = eng::fsyncsIssued();
    buy();
    const std::uint64_t fsyncs = eng::fsyncsIssued() - fsyncsBefore;
    RawRecords raw;
    raw.folder = eng::DataFolder::persistentDataPath() / "raw";
    int changed = 0;
    std::size_t bytes = 0;
    for (const auto& [path, record] : saveFiles()) {
        auto old = before.find(path);
        if (old == before.end() || old->second.written != record.written) {
            raw.files.emplace_back(path.filename().string() + std::to_string(raw.files.size()), record.bytes);
            bytes += record.bytes.size();
            changed += old == before.end() || old->second.bytes != record.bytes ? 1 : 0;
        }
    }
    claim();
    fs::create_directories(raw.folder);
    bench::runPaired(state, buy, raw, claim);
    state.counters["records"] = static_cast<double>(raw.files.size());
    state.counters["changed_records"] = changed;
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["fsyncs_per_commit"] = static_cast<double>(fsyncs);
}
BENCHMARK(PurchaseAgainstRaw)->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace

int main(int argc, char** argv) {
    return bench::runWithRatios(argc, argv, {{"PurchaseAgainstRaw", "", 2.0}});
}
