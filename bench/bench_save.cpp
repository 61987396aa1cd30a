// Cost of one backed-up save of a full inventory, beside the bare cost of putting the same bytes on disk
// safely (write, fsync, rename, folder fsync). The difference is the store's own work: serializing,
// enciphering, checking the Temp copy, the manifest that commits it (its own fsync and folder sync)
// and keeping the Old copy.
//
// BM_SaveAgainstRaw runs the two alternately in one loop, so that both see the same disk at the same
// moment (other work on the machine moves fsync times a lot), and prints their ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/Paired.h"
#include "engine/core/AtomicWrite.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/persistence/LoadSaveHelper.h"
#include "game/persistence/SaveItems.h"
#include "platform/crypto/Sha256.h"
#include "tests/support/HeadlessFixture.h"

namespace {

using Veldrin::LoadSaveHelper;
using Veldrin::Save::SaveItems;

SaveItems inventory(int stacks) {
    SaveItems items;
    items.bagSize = stacks;
    for (int i = 0; i < stacks; ++i) {
        auto stack = std::make_shared<PlayerItemsTemplate>();
        stack->itemInfo = std::make_shared<ItemTemplate>();
        stack->itemInfo->itemId = 100 + i % 40;
        stack->itemInfo->itemName = "Item_" + std::to_string(i % 40);
        stack->itemInfo->max_stack = 50;
        stack->itemInfo->m_durability = 120;
        stack->itemInfo->stats = {{StatEnum::ATTACK, 12.5f}, {StatEnum::DEFENSE, 3}};
        stack->itemInfo->actions = {{StatEnum::FOOD, 20}};
        stack->itemObjectId = i + 1;
        stack->itemCount = 1 + i % 50;
        stack->itemDurability = 100;
        stack->isEquipped = i < 4;
        items.Items.push_back(stack);
    }
    return items;
}

struct Scratch {
    Scratch() {
        eng::Log::setQuiet(true);
        eng::Engine::Options options;
        options.dataDir = folder.path();
        options.deviceId = "0123456789abcdef0123456789abcdef";
        engine = std::make_unique<eng::Engine>(options);
    }
    test::TempDir folder;
    std::unique_ptr<eng::Engine> engine;
};

void BM_SaveWithBackup(benchmark::State& state) {
    Scratch scratch;
    SaveItems items = inventory(static_cast<int>(state.range(0)));
    SaveItems::SaveCurrentItems(items);  // the first save also judges a current copy of no manifest
    const std::uint64_t fsyncsBefore = eng::fsyncsIssued();
    for (auto _ : state) {
        SaveItems::SaveCurrentItems(items);
    }
    state.counters["fsyncs_per_save"] = static_cast<double>(eng::fsyncsIssued() - fsyncsBefore) /
                                        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["file_bytes"] =
        static_cast<double>(std::filesystem::file_size(LoadSaveHelper::currentFile("data/items")));
}
BENCHMARK(BM_SaveWithBackup)->Arg(200)->Unit(benchmark::kMicrosecond);

// The store's CPU work on its own, step by step, to show where a save's time goes beside its syscalls.
void BM_SaveSteps(benchmark::State& state) {
    Scratch scratch;
    SaveItems items = inventory(static_cast<int>(state.range(0)));
    const std::string xml = plat::XmlSerializer::write(items, "items");
    const auto check = LoadSaveHelper::writtenCheckFor<SaveItems>("items");  // what a save runs
    const auto fileCheck = LoadSaveHelper::serializerFor<SaveItems>("items");  // what a load runs
    const std::string line = *LoadSaveHelper::EncryptData(xml);
    for (auto _ : state) {
        switch (state.range(1)) {
            case 0:
                benchmark::DoNotOptimize(plat::XmlSerializer::write(items, "items"));
                break;
            case 1: {
                std::string why;
                benchmark::DoNotOptimize(check(xml, why));
                break;
            }
            case 2:
                benchmark::DoNotOptimize(LoadSaveHelper::EncryptData(xml));
                break;
            case 3:
                benchmark::DoNotOptimize(plat::sha256Hex(line));
                break;
            case 4: {
                std::string why;
                benchmark::DoNotOptimize(fileCheck(xml, why));
                break;
            }
            default:
                benchmark::DoNotOptimize(plat::XmlSerializer::writeThroughTree(items, "items"));
        }
    }
    static const char* const kNames[] = {"serialize",        "parse check", "encipher", "sha256",
                                         "file check (load)", "serialize through the tree"};
    state.SetLabel(kNames[state.range(1)]);
}
BENCHMARK(BM_SaveSteps)->ArgsProduct({{200}, {0, 1, 2, 3, 4, 5}})->Unit(benchmark::kMicrosecond);

// The same enciphered bytes, written the plain safe way.
struct RawWrite {
    explicit RawWrite(const SaveItems& items)
        : files{{"items.xml", *LoadSaveHelper::EncryptData(plat::XmlSerializer::write(items, "items")) + "\n"}},
          folder(eng::DataFolder::persistentDataPath() / "raw") {
        std::filesystem::create_directories(folder);
    }
    bool operator()() const { return bench::writeRaw(folder, files); }
    std::vector<std::pair<std::string, std::string>> files;
    std::filesystem::path folder;
};

void BM_WriteFsyncRename(benchmark::State& state) {
    Scratch scratch;
    RawWrite raw(inventory(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        if (!raw()) {
            state.SkipWithError("write failed");
            break;
        }
    }
    state.counters["file_bytes"] = static_cast<double>(raw.files[0].second.size());
}
BENCHMARK(BM_WriteFsyncRename)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_SaveAgainstRaw(benchmark::State& state) {
    Scratch scratch;
    SaveItems items = inventory(static_cast<int>(state.range(0)));
    RawWrite raw(items);
    SaveItems::SaveCurrentItems(items);  // the first save also judges a current copy of no manifest
    bench::runPaired(state, [&] { SaveItems::SaveCurrentItems(items); }, raw);
}
BENCHMARK(BM_SaveAgainstRaw)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
