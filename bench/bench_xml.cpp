// Cost of reading XML through the record reader, beside its parts: pugixml building the tree alone,
// and the strict well-formedness check alone. Two documents: the shipped item definitions (attribute
// heavy) and a saved bag of 200 stacks (element heavy), as a save's read-back check sees it.
#include <benchmark/benchmark.h>

#include <pugixml.hpp>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/XmlCheck.h"
#include "game/core/ItemCollection.h"
#include "game/persistence/SaveItems.h"

namespace {

using Veldrin::Save::SaveItems;

// The file is read on the first call and kept for the life of the process, so the returned
// reference stays valid and later calls cost nothing. A file that does not open gives an empty
// string here, not an error.
const std::string& itemsText() {
    static const std::string text = [] {
        // Binary mode keeps the bytes as they are on disk, so the size used for the throughput
        // figures matches the file.
        std::ifstream in(std::string(ISLAND_CONTENT_DIR) + "/data/items.xml", std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }();
    return text;
}

// Builds the bag once and keeps its serialized text; the objects themselves are gone when the
// lambda returns.
const std::string& bagText() {
    static const std::string text = [] {
        SaveItems items;
        items.bagSize = 200;
        for (int i = 0; i < 200; ++i) {
            auto stack = std::make_shared<PlayerItemsTemplate>();
            stack->itemInfo = std::make_shared<ItemTemplate>();
            // Ids run from 100 to 139 and repeat every 40 stacks: stacks 0 and 40 both hold item
            // 100, so each item appears in five stacks.
            stack->itemInfo->itemId = 100 + i % 40;
            stack->itemInfo->itemName = "Item_" + std::to_string(i % 40);
            stack->itemInfo->max_stack = 50;
            stack->itemInfo->stats = {{StatEnum::ATTACK, 12.5f}, {StatEnum::DEFENSE, 3}};
            stack->itemObjectId = i + 1;
            // Counts cycle from 1 to 50 (i = 49 gives 50, i = 50 gives 1) and so stay within
            // max_stack.
            stack->itemCount = 1 + i % 50;
            items.Items.push_back(stack);
        }
        return plat::XmlSerializer::write(items, "items");
    }();
    return text;
}

const std::string& text(const benchmark::State& state) { return state.range(0) == 0 ? itemsText() : bagText(); }

void BM_ReadRecords(benchmark::State& state) {
    eng::Log::setQuiet(true);
    // Fetched before the loop, so that loading the file or building the bag is not timed.
    const std::string& xml = text(state);
    for (auto _ : state) {
        bool ok = false;
        if (state.range(0) == 0) {
            // The results are built and destroyed inside the loop, so their allocation is part of
            // the measured cost.
            std::vector<std::string> errors;
            ok = ItemCollection::LoadFromText(xml, "data/items", errors) != nullptr && errors.empty();
        } else {
            SaveItems items;
            std::string error;
            ok = plat::XmlSerializer::read(xml, "items", items, error);
        }
        if (!ok) {
            // After SkipWithError a range-for loop has to be left by hand, hence the break.
            state.SkipWithError("the document does not read");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * xml.size()));
}
BENCHMARK(BM_ReadRecords)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_PugixmlTreeOnly(benchmark::State& state) {
    const std::string& xml = text(state);
    for (auto _ : state) {
        pugi::xml_document doc;
        // load_buffer parses a copy and leaves the shared text intact for the next iteration; the
        // copy is part of the time.
        benchmark::DoNotOptimize(doc.load_buffer(xml.data(), xml.size()));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * xml.size()));
}
BENCHMARK(BM_PugixmlTreeOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_StrictCheckOnly(benchmark::State& state) {
    const std::string& xml = text(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(eng::checkXml(xml));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * xml.size()));
}
BENCHMARK(BM_StrictCheckOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
