/*
 * Lays the drawn awards out in reusable cells and times their reveal. Show gives each cell its
 * index as a delay in seconds, hides cells left over from a longer earlier draw, switches the
 * overlay on and starts one timer for the fanfare. Hide cancels that timer and the cells' reveals,
 * tells the egg page to take, and switches the overlay off.
 */
#include "game/economy/PanelRouletteTake.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/fx/Observables.h"
#include "engine/ui/RectTransform.h"
#include "game/core/MenuSound.h"
#include "game/core/TemplateRows.h"
#include "game/economy/PanelRouletteEgg.h"
#include "game/economy/RouletteAwards.h"

ENGINE_REGISTER_COMPONENT(PanelRouletteTake, eng::Component)

void PanelRouletteTake::reflect(eng::Reflector& r) {
    r.field("panelContentRectTransform", &PanelRouletteTake::panelContentRectTransform)
        .field("panelTemplateRectTransform", &PanelRouletteTake::panelTemplateRectTransform)
        .method("Hide", &PanelRouletteTake::Hide)
        .method("AnimationEnd", &PanelRouletteTake::AnimationEnd);
}

void PanelRouletteTake::Show(PanelRouletteEgg* page, const RouletteAwards& awards) {
    egg = eng::Ref<PanelRouletteEgg>(page);
    const int money = static_cast<int>(awards.moneys.size());
    const int items = static_cast<int>(awards.items.size());
    for (int j = 0; j < money; ++j) {
        // A null cell skips only its own line; the later delays don't move up.
        if (PanelRouletteTakeTemplate* cell = GetChild(j)) {
            cell->Set(awards.moneys[static_cast<std::size_t>(j)], static_cast<float>(j));
        }
    }
    for (int j = 0; j < items; ++j) {
        // Items go on numbering where money stopped: with 2 money and 3 item lines, money uses
        // cells 0 and 1 and items cells 2 to 4, with the same figures as delays.
        if (PanelRouletteTakeTemplate* cell = GetChild(money + j)) {
            cell->Set(awards.items[static_cast<std::size_t>(j)], static_cast<float>(money + j));
        }
    }
    for (std::size_t i = static_cast<std::size_t>(money + items); i < childObject.size(); ++i) {
        if (childObject[i]) {
            childObject[i]->Hide();
        }
    }
    gameObject()->SetActive(true);
    // The reveal and its closing fanfare run on real time: the menu beneath holds game time still.
    fanfare_.Dispose();
    // Due one second after the last cell: five lines have delays 0 to 4, and the fanfare comes at
    // 5.
    fanfare_ = eng::Observables::Timer(static_cast<float>(money + items), eng::TimeKind::Real)
                   .Subscribe([this](std::int64_t) { AnimationEnd(); })
                   .AddTo(this);
}

void PanelRouletteTake::Hide() {
    fanfare_.Dispose();
    for (const auto& cell : childObject) {
        if (cell) {
            cell->Hide();
        }
    }
    if (egg) {
        egg->Take();
    }
    gameObject()->SetActive(false);
}

void PanelRouletteTake::AnimationEnd() {
    if (MenuSound* sound = MenuSound::instance()) {
        sound->FanfaraEndPlay();
    }
}

PanelRouletteTakeTemplate* PanelRouletteTake::GetChild(int index) {
    return TemplateRowAt(childObject, index, panelTemplateRectTransform.get(),
                         panelContentRectTransform.get(), "roulette prizes");
}
