// Cost of building the UI's draw list for a menu-sized canvas: 40 images (plain, sliced and filled)
// and 30 labels, with every glyph already in the atlas, as on any frame after the first.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/BenchWorld.h"
#include "engine/core/Transform.h"
#include "engine/ui/Fonts.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"

namespace {

// Anchors and pivot all sit at the parent's lower-left corner, so `position` is the offset between
// the two lower-left corners. As the anchors coincide, the size delta is the size itself and
// doesn't depend on the parent's.
eng::GameObject* child(eng::GameObject* parent, const std::string& name, eng::Vector2 position,
                       eng::Vector2 size) {
    eng::GameObject* o = eng::GameObject::Create(name);
    o->transform()->SetParent(parent->transform(), false);
    auto* rt = o->AddComponent<eng::RectTransform>();
    rt->setAnchorMin({0, 0});
    rt->setAnchorMax({0, 0});
    rt->setPivot({0, 0});
    rt->setSizeDelta(size);
    rt->setAnchoredPosition(position);
    return o;
}

// Builds the canvas once in the constructor; build() then repeats only the draw-list step on an
// unchanged scene, with no engine frame in between.
class Menu {
public:
    Menu() {
        // The call is static, but world_ is already up here: members are constructed before the
        // constructor's body runs.
        eng::GameObject* canvas = bench::BenchWorld::canvas();
        const float border[4] = {12, 12, 12, 12};
        const auto frame = eng::Sprite::create(64, 64, border);
        const auto icon = eng::Sprite::create(96, 96);
        const char* labels[] = {"Play", "Continue", "Settings", "ภาษาไทย", "한국어", "Coins: 1,250"};
        // Ten buttons, four to a row: i = 5 gives column 1, row 1, so (340, 200). Each adds four
        // images and three labels, which makes the 40 and 30.
        for (int i = 0; i < 10; ++i) {
            const eng::Vector2 at{40.0f + 300.0f * static_cast<float>(i % 4),
                                  40.0f + 160.0f * static_cast<float>(i / 4)};
            eng::GameObject* button = child(canvas, "Button" + std::to_string(i), at, {280, 140});
            auto* back = button->AddComponent<eng::Image>();
            back->sprite = frame;
            back->type = eng::ImageType::Sliced;
            auto* pic = child(button, "Icon", {10, 10}, {96, 96})->AddComponent<eng::Image>();
            pic->sprite = icon;
            auto* bar = child(button, "Bar", {110, 10}, {160, 16})->AddComponent<eng::Image>();
            bar->type = eng::ImageType::Filled;
            bar->fillMethod = eng::FillMethod::Horizontal;
            // The fill runs from 0 on the first button to 0.9 on the last, so an empty bar is
            // among those measured.
            bar->setFillAmount(0.1f * static_cast<float>(i));
            auto* badge = child(button, "Badge", {240, 100}, {32, 32})->AddComponent<eng::Image>();
            badge->type = eng::ImageType::Filled;
            badge->setFillAmount(0.6f);
            for (int t = 0; t < 3; ++t) {
                auto* label = child(button, "Label" + std::to_string(t),
                                    {110, 40.0f + 30.0f * static_cast<float>(t)}, {160, 28})
                                  ->AddComponent<eng::Text>();
                label->fontSize = 20;
                // Shifts the labels by one per button, so Latin, Thai and Korean text are all
                // drawn: button 4 takes entries 4, 5 and 0.
                label->setText(labels[(i + t) % 6]);
            }
        }
        // The frame runs on the finished canvas before the first build. That untimed build meets
        // the glyphs first, so the timed ones find them in atlas_.
        world_.frame();
        eng::buildUiDrawList(list_, atlas_);
    }

    void build() { eng::buildUiDrawList(list_, atlas_); }
    const eng::UiDrawList& list() const { return list_; }

private:
    // Declared first, so the world is destroyed last, after the list and the atlas.
    bench::BenchWorld world_;
    eng::GlyphAtlas atlas_{eng::FontRegistry::shared()};
    eng::UiDrawList list_;
};

void DrawListOfMenu(benchmark::State& state) {
    Menu menu;
    for (auto _ : state) {
        menu.build();
        benchmark::DoNotOptimize(menu.list().vertices.data());
    }
    // Read after the loop, so they describe the last build.
    state.counters["commands"] = static_cast<double>(menu.list().commands.size());
    state.counters["vertices"] = static_cast<double>(menu.list().vertices.size());
}
BENCHMARK(DrawListOfMenu)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
