// Cost of turning a page of the bag window holding 200 stacks: each iteration shows the next of its
// fourteen pages (the stacks filtered, fifteen cells redrawn with icon, count or wear and equipped
// mark) and lays the open menu's canvas out again in one frame, as a player paging through would.
#include <benchmark/benchmark.h>

#include "bench/BenchWorld.h"
#include "game/core/ItemCollection.h"
#include "game/core/OptionTabs.h"
#include "game/core/PanelOption.h"
#include "game/core/ParseObjects.h"
#include "game/player/MyPlayer.h"
#include "game/player/PanelInventory.h"

namespace {

using Veldrin::Interface::Game::Inventory::PanelInventory;

class FullBag {
public:
    explicit FullBag(int stacks) {
        MyPlayer::NewGame();
        MyPlayer& player = MyPlayer::instance();
        player.bag.size = stacks;
        const auto& items = ParseObjects::instance().items()->Items;
        for (int i = 0; i < stacks && !items.empty(); ++i) {
            player.items.AddItemSilently(player.GetNewObjectId(), items[i % items.size()]->itemId, 1);
        }
        eng::GameObject* canvas = bench::BenchWorld::canvas();
        eng::GameObject* root = eng::Instantiate("prefabs/ui/PanelOption", canvas->transform());
        if (auto* menu = root ? root->GetComponent<PanelOption>() : nullptr) {
            menu->ShowGroup(OptionTabs::Bag);
            eng::GameObject* page = root->findChild("Pages/PageBag");
            window_ = page ? page->GetComponent<PanelInventory>() : nullptr;
        }
        world_.frame();
    }

    PanelInventory* window() { return window_; }
    void frame() { world_.frame(); }

private:
    bench::BenchWorld world_;
    PanelInventory* window_ = nullptr;
};

void TurnAPageOfTheBag(benchmark::State& state) {
    FullBag bag(200);
    if (!bag.window()) {
        state.SkipWithError("the bag window did not load");
        return;
    }
    for (auto _ : state) {
        PanelInventory* window = bag.window();
        window->ShowPage(window->currentPage == window->maxPage ? 0 : window->currentPage + 1);
        bag.frame();
        benchmark::ClobberMemory();
    }
    state.counters["pages"] = bag.window()->maxPage + 1;
    state.counters["stacks"] = static_cast<double>(MyPlayer::instance().items.Items.size());
}
BENCHMARK(TurnAPageOfTheBag)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
