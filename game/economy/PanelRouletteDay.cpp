/*
 * Lays a day's milestones out along a slider and keeps their cells current. The table and its
 * maximum must be in place first, through Set or by direct assignment. UpdateData then moves the
 * slider and passes the egg count to the cells, which GetChild builds on first need. Claims live
 * outside the cells, stored under the currency and the milestone's count.
 */
#include "game/economy/PanelRouletteDay.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/economy/RouletteDayPrefs.h"

ENGINE_REGISTER_COMPONENT(PanelRouletteDay, eng::Component)

void PanelRouletteDay::reflect(eng::Reflector& r) {
    r.field("slider", &PanelRouletteDay::slider)
        .field("sliderTransform", &PanelRouletteDay::sliderTransform)
        .field("dayAwardTemplate", &PanelRouletteDay::dayAwardTemplate)
        .field("currency", &PanelRouletteDay::currency);
}

void PanelRouletteDay::UpdateData(int count) {
    // Until a table has arrived this does nothing; the maxCount test also keeps the division below
    // from dividing by zero.
    if (!award || award->daily.empty() || maxCount == 0) {
        return;
    }
    if (slider) {
        // With count 5 and maxCount 20 the slider gets 0.25; without the casts, integer division
        // would give 0.
        slider->setValue(static_cast<float>(count) / static_cast<float>(maxCount));
    }
    for (std::size_t i = 0; i < award->daily.size(); ++i) {
        if (PanelRouletteDayAward* cell = GetChild(static_cast<int>(i))) {
            cell->count = count;
            cell->UpdateSprite();
        }
    }
}

void PanelRouletteDay::ResetIsTake() {
    if (!award) {
        return;
    }
    for (const RouletteAwardsDaily& milestone : award->daily) {
        // This clears the stored claims but redraws no cell, so UpdateData has to follow.
        RouletteDayPrefs::ResetTaked(currency, milestone.count);
    }
}

PanelRouletteDayAward* PanelRouletteDay::GetChild(int index) {
    if (!dayAwardTemplate || !sliderTransform || !award) {
        eng::Log::warning("roulette milestones: no cell template or strip to put cells in");
        return nullptr;
    }
    // Cells are added in table order, so childObject[i] stands for award->daily[i].
    while (static_cast<int>(childObject.size()) <= index) {
        const auto i = childObject.size();
        if (i >= award->daily.size()) {
            return nullptr;
        }
        eng::GameObject* made = eng::Instantiate(*dayAwardTemplate, sliderTransform->transform());
        auto* cell = made ? made->GetComponent<PanelRouletteDayAward>() : nullptr;
        if (!cell) {
            eng::Log::warning("roulette milestones: the cell template carries no PanelRouletteDayAward");
            if (made) {
                eng::Destroy(made);
            }
            return nullptr;
        }
        made->SetActive(true);
        made->setName("Item_" + std::to_string(i));
        made->transform()->setLocalScale(eng::Vector3::one());
        if (auto* rect = made->GetComponent<eng::RectTransform>(); rect && maxCount > 0) {
            // A milestone at 10 of 50 on a strip with sizeDelta().x of 400 lands at 0.2 * 400 =
            // 80.
            const float along = static_cast<float>(award->daily[i].count) / static_cast<float>(maxCount);
            rect->setAnchoredPosition({along * sliderTransform->sizeDelta().x, 0});
        }
        // The pointer aims at one row but owns the whole table, so the row stays valid if award is
        // replaced. Ids start at 1.
        cell->Set(currency, std::shared_ptr<const RouletteAwardsDaily>(award, &award->daily[i]),
                  static_cast<int>(i) + 1);
        childObject.emplace_back(cell);
    }
    return childObject[static_cast<std::size_t>(index)].get();
}

void PanelRouletteDay::Set(Currency, std::shared_ptr<RouletteAwardsTemplate> table, int maximum) {
    award = std::move(table);
    maxCount = maximum;
}
