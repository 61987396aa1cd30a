// The shop on a new normal game, headless (no draw), on the shipped content.
// - OpenShop/0: the menu's Shop tab opened as the HUD opens it (the catalogue read afresh), then its gold
//   tab and its special tab with the pet previews, a frame after each: CPU time of the game's thread.
//   The previews were built by an earlier opening, as they are for the life of the menu scene.
// - OpenShop/1: the same on the first opening of a new game, the previews built by it.
// - IdleMenuFrames: the three frames of the open menu on its player tab, what the frames cost beside the
// shop.
// - PurchaseAgainstRaw: a gold purchase's commit (the price taken and the reward queued in one save
//   generation, as the item tab buys) beside the same records' bytes written the plain safe way (write,
//   fsync, rename, folder fsync), alternately; the queue is claimed between the two, untimed.
#include <benchmark/benchmark.h>

#include <chrono>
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
    world.frame();
}

void closeMenu(bench::BenchWorld& world) {
    menu().Hide();
    world.frame();
}

void OpenShop(benchmark::State& state) {
    const bool first = state.range(0) == 1;
    std::unique_ptr<bench::BenchWorld> world = std::make_unique<bench::BenchWorld>();
    if (!newGame(*world)) {
        state.SkipWithError("no new game");
        return;
    }
    if (!first) {
        openShop(*world);
        closeMenu(*world);
    }
    std::size_t previews = 0;
    for (auto _ : state) {
        openShop(*world);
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
        }
        state.ResumeTiming();
    }
    state.counters["previews"] = static_cast<double>(previews);
    state.counters["entries"] = static_cast<double>(ParseObjects::instance().shop()->Templates.size());
}
BENCHMARK(OpenShop)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ComputeStatistics("min", bench::fastest);
BENCHMARK(OpenShop)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

void IdleMenuFrames(benchmark::State& state) {
    bench::BenchWorld world;
    if (!newGame(world)) {
        state.SkipWithError("no new game");
        return;
    }
    menu().ShowGroup(OptionTabs::Player);
    world.frame();
    for (auto _ : state) {
        world.frame();
        world.frame();
        world.frame();
    }
}
BENCHMARK(IdleMenuFrames)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ComputeStatistics("min", bench::fastest);

// Every file under the save folder and its bytes.
std::map<fs::path, std::string> saveFiles() {
    std::map<fs::path, std::string> files;
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(eng::DataFolder::persistentDataPath(), ec)) {
        if (entry.is_regular_file()) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            files[entry.path()] = bytes.str();
        }
    }
    return files;
}

// The plain safe write of what one commit changed, file by file into a folder of its own.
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
    // What one purchase's commit writes: every file it changed, with its bytes.
    const std::map<fs::path, std::string> before = saveFiles();
    buy();
    RawRecords raw;
    raw.folder = eng::DataFolder::persistentDataPath() / "raw";
    for (const auto& [path, bytes] : saveFiles()) {
        auto old = before.find(path);
        if (old == before.end() || old->second != bytes) {
            raw.files.emplace_back(path.filename().string() + std::to_string(raw.files.size()), bytes);
        }
    }
    claim();
    fs::create_directories(raw.folder);
    std::size_t bytes = 0;
    for (const auto& file : raw.files) {
        bytes += file.second.size();
    }
    bench::runPaired(state, buy, raw, claim);
    state.counters["files"] = static_cast<double>(raw.files.size());
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(PurchaseAgainstRaw)->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace

int main(int argc, char** argv) {
    return bench::runWithRatios(argc, argv, {{"PurchaseAgainstRaw", "", 2.0}});
}
