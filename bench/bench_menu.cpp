// Cost of one frame of the open in-game menu, its ten tab buttons laid out by their layout group:
// each frame switches to the next of its pages (page, highlight and tab sound), as a player tapping
// through the tabs would, and the frame lays the canvas out again.
#include <benchmark/benchmark.h>

#include "bench/BenchWorld.h"
#include "game/core/PanelOption.h"

namespace {

class OpenMenu {
public:
    OpenMenu() {
        eng::GameObject* canvas = bench::BenchWorld::canvas();
        eng::Instantiate("prefabs/sounds/MenuSound");
        eng::GameObject* root = eng::Instantiate("prefabs/ui/PanelOption", canvas->transform());
        menu_ = root ? root->GetComponent<PanelOption>() : nullptr;
        if (menu_) {
            menu_->ShowGroup(OptionTabs::Player);
        }
        world_.frame();
    }

    PanelOption* menu() { return menu_; }
    void frame() { world_.frame(); }

private:
    bench::BenchWorld world_;
    PanelOption* menu_ = nullptr;
};

void FrameOfOpenMenu(benchmark::State& state) {
    OpenMenu open;
    if (!open.menu()) {
        state.SkipWithError("the menu template did not load");
        return;
    }
    int page = 0;
    for (auto _ : state) {
        page = (page + 1) % 7;
        open.menu()->ChangeToggle(page);
        open.frame();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(FrameOfOpenMenu)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
