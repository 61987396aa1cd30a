// The player model's two heavy paths: granting a 20-line award bundle into a bag of 100 stacks, and
// saving every record of that player (each record a backed-up, enciphered file, all committed as one
// save). BM_SaveAllAgainstRaw runs SaveAll and the raw write + fsync + rename of the same files' bytes
// (one folder fsync after them) alternately in one loop, and prints both, their ratio and the fsyncs
// per save.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "bench/Paired.h"
#include "engine/core/AtomicWrite.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "game/core/ItemCollection.h"
#include "game/core/ParseObjects.h"
#include "game/economy/RouletteAwards.h"
#include "game/player/MyPlayer.h"
#include "game/world/SceneIsland.h"
#include "tests/support/HeadlessFixture.h"

namespace {

struct Scratch {
    Scratch() {
        eng::Log::setQuiet(true);
        eng::Engine::Options options;
        options.contentDir = eng::Resources::contentRoot();
        options.dataDir = folder.path();
        options.deviceId = "0123456789abcdef0123456789abcdef";
        engine = std::make_unique<eng::Engine>(options);
        engine->scenes().CreateScene("Island_1");
        island = eng::GameObject::Create("Island")->AddComponent<SceneIsland>();
        island->Region = "Island_1";
        SceneIsland::instance = island;
    }
    ~Scratch() { eng::Engine::resetSingletons(); }
    test::TempDir folder;
    std::unique_ptr<eng::Engine> engine;
    SceneIsland* island = nullptr;
};

// The stackable item names of the shipped catalogue, in document order.
std::vector<std::string> stackables() {
    std::vector<std::string> names;
    for (const auto& item : ParseObjects::instance().items()->Items) {
        if (item->max_stack >= 20) {
            names.push_back(item->itemName);
        }
    }
    return names;
}

// 100 part-filled stacks over the stackable items.
void fill(MyPlayer& player, const std::vector<std::string>& names) {
    player.DeleteItems();
    player.bag.size = 200;
    for (int i = 0; i < 100; ++i) {
        const std::string& name = names[static_cast<std::size_t>(i) % names.size()];
        const int itemId = ParseObjects::instance().items()->GetIdByName(name);
        player.items.AddItemSilently(player.GetNewObjectId(), itemId, 5 + i % 7);
    }
}

RouletteAwards bundle(const std::vector<std::string>& names) {
    RouletteAwards awards;
    for (int i = 0; i < 20; ++i) {
        awards.items.push_back({names[static_cast<std::size_t>(i * 3) % names.size()], 10 + i});
    }
    return awards;
}

void BM_AddAwardBundle(benchmark::State& state) {
    Scratch scratch;
    MyPlayer::NewGame();
    MyPlayer& player = MyPlayer::instance();
    const std::vector<std::string> names = stackables();
    const RouletteAwards awards = bundle(names);
    for (auto _ : state) {
        state.PauseTiming();
        fill(player, names);
        state.ResumeTiming();
        player.AddItem(awards, "Roulette");
    }
    state.counters["stacks_after"] = static_cast<double>(player.items.Items.size());
}
BENCHMARK(BM_AddAwardBundle)->Unit(benchmark::kMicrosecond);

void BM_SaveAll(benchmark::State& state) {
    Scratch scratch;
    MyPlayer::NewGame();
    MyPlayer& player = MyPlayer::instance();
    fill(player, stackables());
    for (auto _ : state) {
        player.SaveAll();
    }
}
BENCHMARK(BM_SaveAll)->Unit(benchmark::kMillisecond);

// The record files a SaveAll left, by name, with their bytes.
std::vector<std::pair<std::string, std::string>> savedFiles() {
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& entry : std::filesystem::directory_iterator(eng::DataFolder::persistentDataPath() / "data")) {
        std::string name = entry.path().filename().string();
        if (name.ends_with(".xml") && !name.ends_with("Old.xml")) {
            std::ifstream in(entry.path(), std::ios::binary);
            files.emplace_back(name, std::string(std::istreambuf_iterator<char>(in), {}));
        }
    }
    return files;
}

void BM_SaveAllAgainstRaw(benchmark::State& state) {
    Scratch scratch;
    MyPlayer::NewGame();
    MyPlayer& player = MyPlayer::instance();
    fill(player, stackables());
    player.SaveAll();
    const auto files = savedFiles();
    const std::filesystem::path raw = eng::DataFolder::persistentDataPath() / "raw";
    std::filesystem::create_directories(raw);
    const std::uint64_t fsyncsBefore = eng::fsyncsIssued();
    bench::runPaired(state, [&] { player.SaveAll(); }, [&] { return bench::writeRaw(raw, files); });
    const double n = static_cast<double>(state.iterations());
    std::size_t bytes = 0;
    for (const auto& file : files) {
        bytes += file.second.size();
    }
    state.counters["records"] = static_cast<double>(files.size());
    state.counters["bytes"] = static_cast<double>(bytes);
    // The raw writes issue their fsyncs directly, so the count is the saves' alone.
    state.counters["fsyncs_per_save"] = static_cast<double>(eng::fsyncsIssued() - fsyncsBefore) / n;
    state.counters["raw_fsyncs"] = static_cast<double>(files.size() + 1);
}
BENCHMARK(BM_SaveAllAgainstRaw)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
