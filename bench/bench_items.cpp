// Cost of reading the shipped item catalogue, of the lookups the game makes against it, and of issuing
// stack ids. Each indexed or ordered path runs beside the plain scan or sort-per-call it replaced, and
// the run ends with the ratio of each pair.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/core/IdPool.h"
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

// The shipped catalogue, read once per benchmark.
struct Catalogue {
    Catalogue() {
        std::vector<std::string> errors;
        items = ItemCollection::LoadFromText(itemsText(), "data/items", errors);
        if (items) {
            for (const auto& item : items->Items) {
                names.push_back(item->itemName);
                ids.push_back(item->itemId);
            }
        }
    }
    bool empty() const { return !items || items->Items.empty(); }
    template <class Key>
    const std::vector<Key>& keys() const {
        if constexpr (std::is_same_v<Key, int>) {
            return ids;
        } else {
            return names;
        }
    }
    BenchEngine env;
    std::shared_ptr<ItemCollection> items;
    std::vector<std::string> names;  // every definition's, in document order
    std::vector<int> ids;
};

// The baseline: the first definition in document order with that name or number, found by walking
// the list.
template <class Key>
std::shared_ptr<ItemTemplate> scan(const ItemCollection& items, const Key& key) {
    auto found = std::find_if(items.Items.begin(), items.Items.end(), [&](const auto& item) {
        if constexpr (std::is_same_v<Key, int>) {
            return item->itemId == key;
        } else {
            return item->itemName == key;
        }
    });
    return found != items.Items.end() ? *found : nullptr;
}

// Every definition's name (or number) in turn, so the figure is the mean over the catalogue.
template <class Key, bool Indexed>
void LookUp(benchmark::State& state) {
    Catalogue catalogue;
    if (catalogue.empty()) {
        state.SkipWithError("content/data/items.xml is missing");
        return;
    }
    const std::vector<Key>& keys = catalogue.keys<Key>();
    std::size_t i = 0;
    for (auto _ : state) {
        const Key& key = keys[i];
        i = i + 1 == keys.size() ? 0 : i + 1;
        if constexpr (Indexed) {
            benchmark::DoNotOptimize(catalogue.items->GetTemplate(key));
        } else {
            benchmark::DoNotOptimize(scan(*catalogue.items, key));
        }
    }
    state.counters["items"] = static_cast<double>(keys.size());
}
BENCHMARK_TEMPLATE(LookUp, std::string, false)->Name("LookUpByName/scan");
BENCHMARK_TEMPLATE(LookUp, std::string, true)->Name("LookUpByName/index");
BENCHMARK_TEMPLATE(LookUp, int, false)->Name("LookUpById/scan");
BENCHMARK_TEMPLATE(LookUp, int, true)->Name("LookUpById/index");

// The pool as it was issued before: sorted on every call, the new id appended at the end.
int nextSortingEveryCall(std::vector<int>& pool) {
    if (pool.empty()) {
        pool.push_back(1);
        return 1;
    }
    std::sort(pool.begin(), pool.end());
    int next = pool.back() + 1;
    for (std::size_t i = 0; i + 1 < pool.size(); ++i) {
        if (static_cast<std::int64_t>(pool[i + 1]) - pool[i] > 1) {
            next = pool[i] + 1;
            break;
        }
    }
    pool.push_back(next);
    return next;
}

// A bag of `range` stacks with ids 1..range in which one stack in turn leaves and a new one takes its
// id (the only gap): one free and one issue per iteration. Id 1 is never freed, since a gap below the
// smallest id is not reused.
template <bool Ordered>
void IssueStackId(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::vector<int> pool;
    for (int id = 1; id <= count; ++id) {
        pool.push_back(id);
    }
    int leaving = 2;
    for (auto _ : state) {
        IdPool::Free(pool, leaving);
        const int id = Ordered ? IdPool::Next(pool) : nextSortingEveryCall(pool);
        if (id != leaving) {
            state.SkipWithError("the freed id was not issued again");
            break;
        }
        leaving = leaving % (count - 1) + 2;
    }
    state.counters["pool"] = static_cast<double>(pool.size());
}
BENCHMARK_TEMPLATE(IssueStackId, false)->Name("IssueStackId/sort_every_call")->Arg(100);
BENCHMARK_TEMPLATE(IssueStackId, true)->Name("IssueStackId/ordered")->Arg(100);

// Prints the usual table, then each new path's time as a fraction of its baseline's.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    using ConsoleReporter::ConsoleReporter;

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                nanoseconds_[run.benchmark_name()] =
                    run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintRatio(const std::string& baseline, const std::string& candidate) const {
        auto base = nanoseconds_.find(baseline);
        auto cand = nanoseconds_.find(candidate);
        if (base == nanoseconds_.end() || cand == nanoseconds_.end() || cand->second <= 0) {
            return;  // filtered out or skipped
        }
        std::printf("%-36s %10.1f ns   %-36s %10.1f ns   %.1fx faster\n", baseline.c_str(), base->second,
                    candidate.c_str(), cand->second, base->second / cand->second);
    }

private:
    std::map<std::string, double> nanoseconds_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    // Colour only on a terminal, so a piped run reads as plain text.
    RatioReporter reporter(isatty(fileno(stdout)) ? benchmark::ConsoleReporter::OO_Defaults
                                                  : benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    reporter.PrintRatio("LookUpByName/scan", "LookUpByName/index");
    reporter.PrintRatio("LookUpById/scan", "LookUpById/index");
    reporter.PrintRatio("IssueStackId/sort_every_call/100", "IssueStackId/ordered/100");
    benchmark::Shutdown();
    return 0;
}
