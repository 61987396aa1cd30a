// Cost of one backed-up save of a full inventory, beside the bare cost of putting the same bytes on disk
// safely (write, fsync, rename, folder fsync). The difference is the store's own work: serializing,
// enciphering, reading the Temp and current copies back and rotating.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/DataFolder.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/persistence/LoadSaveHelper.h"
#include "game/persistence/SaveItems.h"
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
    for (auto _ : state) {
        SaveItems::SaveCurrentItems(items);
    }
    state.counters["file_bytes"] =
        static_cast<double>(std::filesystem::file_size(LoadSaveHelper::currentFile("data/items")));
}
BENCHMARK(BM_SaveWithBackup)->Arg(200)->Unit(benchmark::kMicrosecond);

// The same enciphered bytes, written the plain safe way.
void BM_WriteFsyncRename(benchmark::State& state) {
    Scratch scratch;
    SaveItems items = inventory(static_cast<int>(state.range(0)));
    std::string bytes = *LoadSaveHelper::EncryptData(plat::XmlSerializer::write(items, "items")) + "\n";
    std::filesystem::path folder = eng::DataFolder::persistentDataPath() / "data";
    std::filesystem::create_directories(folder);
    std::filesystem::path temp = folder / "itemsTemp.xml";
    std::filesystem::path file = folder / "items.xml";
    for (auto _ : state) {
        int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
            ::fsync(fd) != 0) {
            state.SkipWithError("write failed");
            break;
        }
        ::close(fd);
        std::filesystem::rename(temp, file);
        int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::fsync(dir);
        ::close(dir);
    }
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_WriteFsyncRename)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
