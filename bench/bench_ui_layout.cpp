// Cost of one layout pass of a canvas holding a 200-cell grid (an inventory page), each cell with an
// icon and a count label under a layout group of its own.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/BenchWorld.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

// Sets no size or position: the grid sets its own rectangle below, and the cells and their
// contents are left to the layout groups.
eng::GameObject* child(eng::GameObject* parent, const std::string& name) {
    eng::GameObject* o = eng::GameObject::Create(name);
    o->transform()->SetParent(parent->transform(), false);
    o->AddComponent<eng::RectTransform>();
    return o;
}

// Holds the world and a grid filled once; the benchmark then lays out the same unchanged tree
// again and again.
class GridPage {
public:
    explicit GridPage(int cells) {
        eng::GameObject* canvas = bench::BenchWorld::canvas();
        eng::GameObject* grid = child(canvas, "Grid");
        grid_ = eng::rectOf(grid);
        // Anchored to the canvas's opposite corners, the grid follows its size, and the negative
        // delta makes it 40 units smaller each way: 1000 wide would give 960.
        grid_->setAnchorMin({0, 0});
        grid_->setAnchorMax({1, 1});
        grid_->setSizeDelta({-40, -40});
        auto* g = grid->AddComponent<eng::GridLayoutGroup>();
        g->cellSize = {96, 96};
        g->spacing = {8, 8};
        g->padding = {10, 10, 10, 10};
        for (int i = 0; i < cells; ++i) {
            eng::GameObject* cell = child(grid, "Cell" + std::to_string(i));
            cell->AddComponent<eng::Image>();
            auto* column = cell->AddComponent<eng::VerticalLayoutGroup>();
            column->childForceExpandHeight = false;
            child(cell, "Icon")->AddComponent<eng::Image>();
            // Evaluated as (i * 7) % 99, so counts stay within 0 to 98, one or two digits: cell 15
            // gives 105 % 99 = 6.
            child(cell, "Count")->AddComponent<eng::Text>()->setText(std::to_string(i * 7 % 99));
        }
        world_.frame();
    }

    eng::RectTransform& grid() { return *grid_; }

private:
    bench::BenchWorld world_;
    // Not owned: the object belongs to the world's scene, so grid() is good only while this page
    // lives.
    eng::RectTransform* grid_ = nullptr;
};

void LayoutPassOfGrid(benchmark::State& state) {
    const int cells = static_cast<int>(state.range(0));
    GridPage page(cells);
    for (auto _ : state) {
        // Called directly on the grid, without an engine frame, so the rest of a frame's work
        // stays out of the figure.
        eng::LayoutRebuilder::ForceRebuildLayoutImmediate(&page.grid());
        benchmark::ClobberMemory();
    }
    // Counts cells, not passes: 200 items per iteration, so the reported rate is cells per second.
    state.SetItemsProcessed(state.iterations() * cells);
}
BENCHMARK(LayoutPassOfGrid)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
