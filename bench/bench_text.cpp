// Cost of laying out a paragraph of UI text: shaping with the game's faces, rich-text tags, wrapping
// to a panel's width. One paragraph per language of the localisation table, so the Thai and Korean
// faces and the cluster breaks are measured too.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/ui/TextLayout.h"

namespace {

const char* const kParagraphs[] = {
    "Inventory is full! What did not fit was dropped on the ground. <color=#FFD700>Sell</color> or "
    "<b>drop</b> something, then <link=\"bag\">open the bag</link> again.",
    "Инвентарь полон! То, что не поместилось, брошено на землю. <color=#FFD700>Продайте</color> или "
    "<b>выбросьте</b> что-нибудь и <link=\"bag\">откройте сумку</link> снова.",
    "Inventário cheio! O que não coube foi deixado no chão. <color=#FFD700>Venda</color> ou "
    "<b>largue</b> algo e <link=\"bag\">abra a bolsa</link> de novo.",
    "กระเป๋าเต็ม! ของที่ใส่ไม่ได้ถูกวางไว้บนพื้น <color=#FFD700>ขาย</color>หรือ<b>ทิ้ง</b>ของบางอย่าง "
    "แล้ว<link=\"bag\">เปิดกระเป๋า</link>อีกครั้ง",
    "인벤토리가 가득 찼습니다! 들어가지 않은 물건은 바닥에 떨어졌습니다. <color=#FFD700>팔거나</color> "
    "<b>버린</b> 뒤 <link=\"bag\">가방을 다시 여세요</link>.",
};

void BM_LayoutParagraph(benchmark::State& state) {
    const char* paragraph = kParagraphs[state.range(0)];
    eng::TextSettings settings;
    settings.fontSize = 22;
    settings.extents = {420, 300};
    eng::layoutText(paragraph, settings);  // opens the faces once, outside the timing
    for (auto _ : state) {
        benchmark::DoNotOptimize(eng::layoutText(paragraph, settings));
    }
}
BENCHMARK(BM_LayoutParagraph)->DenseRange(0, 4)->ArgName("language")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
