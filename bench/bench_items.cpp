// Cost of reading the shipped item catalogue, and of the lookups the game makes against it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/core/ItemCollection.h"
#include "tests/support/HeadlessFixture.h"

namespace {

// An engine on the real content folder with a throw-away data folder.
struct BenchEngine {
    BenchEngine() {
        eng::Log::setQuiet(true);
        eng::Engine::Options options;
        options.contentDir = eng::Resources::contentRoot();
        options.dataDir = data.path();
        engine = std::make_unique<eng::Engine>(options);
    }
    test::TempDir data;
    std::unique_ptr<eng::Engine> engine;
};

std::string itemsText() {
    auto asset = eng::Resources::Load<eng::TextAsset>("data/items");
    return asset ? asset->text() : std::string();
}

void ParseItemsDocument(benchmark::State& state) {
    BenchEngine env;
    const std::string text = itemsText();
    if (text.empty()) {
        state.SkipWithError("content/data/items.xml is missing");
        return;
    }
    std::size_t count = 0;
    for (auto _ : state) {
        std::vector<std::string> errors;
        auto items = ItemCollection::LoadFromText(text, "data/items", errors);
        count = items ? items->Items.size() : 0;
        benchmark::DoNotOptimize(items);
    }
    state.counters["items"] = static_cast<double>(count);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size()));
}
BENCHMARK(ParseItemsDocument)->Unit(benchmark::kMicrosecond);

// Through the resource loader, as the registry reads it (the text itself stays cached).
void LoadItemsFromTextAsset(benchmark::State& state) {
    BenchEngine env;
    for (auto _ : state) {
        auto items = ItemCollection::LoadFromTextAsset("data/items");
        benchmark::DoNotOptimize(items);
    }
}
BENCHMARK(LoadItemsFromTextAsset)->Unit(benchmark::kMicrosecond);

// Name lookups walk the list in document order; the last definition is the worst case.
void LookUpLastItemByName(benchmark::State& state) {
    BenchEngine env;
    std::vector<std::string> errors;
    auto items = ItemCollection::LoadFromText(itemsText(), "data/items", errors);
    if (!items || items->Items.empty()) {
        state.SkipWithError("content/data/items.xml is missing");
        return;
    }
    const std::string name = items->Items.back()->itemName;
    for (auto _ : state) {
        benchmark::DoNotOptimize(items->GetTemplate(name));
    }
}
BENCHMARK(LookUpLastItemByName);

}  // namespace

BENCHMARK_MAIN();
