/*
 * Lists a milestone's rewards in reusable rows, describes the selected one and pays them all out
 * on the take button. Show remembers the cell it was opened for, fills the rows and selects the
 * first. BtnTakeClick then works on that remembered cell, not on what the rows display, and closes
 * the window whether or not it could claim.
 */
#include "game/economy/PanelRouletteDayAwardInfo.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/Localization.h"
#include "game/core/TemplateRows.h"
#include "game/economy/PanelRouletteDayAward.h"
#include "game/economy/RewardPanel.h"
#include "game/economy/RouletteAwardsTemplate.h"
#include "game/economy/RouletteDayPrefs.h"
#include "game/persistence/SaveGeneration.h"
#include "game/quests/ActionEntityWhereFromCrystalGacha.h"
#include "game/quests/ActionEntityWhereFromGoldGacha.h"

ENGINE_REGISTER_COMPONENT(PanelRouletteDayAwardInfo, eng::Component)

void PanelRouletteDayAwardInfo::reflect(eng::Reflector& r) {
    r.field("panelContentRectTransform", &PanelRouletteDayAwardInfo::panelContentRectTransform)
        .field("panelTemplateRectTransform", &PanelRouletteDayAwardInfo::panelTemplateRectTransform)
        .field("btnTake", &PanelRouletteDayAwardInfo::btnTake)
        .field("textTake", &PanelRouletteDayAwardInfo::textTake)
        .field("ItemNameText", &PanelRouletteDayAwardInfo::ItemNameText)
        .field("ItemDescriptionText", &PanelRouletteDayAwardInfo::ItemDescriptionText)
        .field("ItemImage", &PanelRouletteDayAwardInfo::ItemImage)
        .method("BtnTakeClick", &PanelRouletteDayAwardInfo::BtnTakeClick)
        .method("Hide", &PanelRouletteDayAwardInfo::Hide);
}

void PanelRouletteDayAwardInfo::Show(PanelRouletteDayAward* cell) {
    // Kept for BtnTakeClick. A null cell is accepted: the window then opens with the \"#Ok\" label
    // and no rewards.
    dayAward = eng::Ref<PanelRouletteDayAward>(cell);
    if (textTake) {
        textTake->setText(Localization::GetText(cell && cell->canTake() ? "#Take" : "#Ok"));
    }
    gameObject()->SetActive(true);
    const RouletteAwardsDaily* day = cell ? cell->day.get() : nullptr;
    const int items = day ? static_cast<int>(day->add_item.size()) : 0;
    const int money = day ? static_cast<int>(day->add_money.size()) : 0;
    if (panelContentRectTransform) {
        const eng::Vector2 size = panelContentRectTransform->sizeDelta();
        // The height follows the number of rewards: two money lines and one item give 3 * 60 =
        // 180. The width is left as it was.
        panelContentRectTransform->setSizeDelta({size.x, static_cast<float>(items + money) * TemplateHight});
    }
    for (int j = 0; j < money; ++j) {
        if (PanelRouletteDayAwardInfoTemplate* reward = GetChild(j)) {
            reward->Set(day->add_money[static_cast<std::size_t>(j)]);
        }
    }
    for (int j = 0; j < items; ++j) {
        // Items continue where the money lines end: after two money lines, the first item takes
        // row 2.
        if (PanelRouletteDayAwardInfoTemplate* reward = GetChild(money + j)) {
            reward->Set(day->add_item[static_cast<std::size_t>(j)]);
        }
    }
    // Rows left over from a longer list are hidden: with five rows built and three rewards, rows 3
    // and 4 go.
    for (std::size_t i = static_cast<std::size_t>(items + money); i < childObject.size(); ++i) {
        if (childObject[i]) {
            childObject[i]->Hide();
        }
    }
    // Selecting the first row by its own click handler fills the detail area and lights the row in
    // one go.
    if (items + money > 0 && !childObject.empty() && childObject.front()) {
        childObject.front()->BtnClick();
    }
}

void PanelRouletteDayAwardInfo::BtnTakeClick() {
    PanelRouletteDayAward* cell = dayAward.get();
    // Checked again: a window left open across a claim or a reset must not claim twice or early.
    if (!cell || !cell->canTake()) {
        Hide();
        return;
    }
    const RouletteAwardsDaily& day = *cell->day;
    {
        // The claim and its reward commit together.
        Veldrin::SaveGeneration generation;
        RouletteDayPrefs::Take(cell->currency, day.count);
        // Both branches hand over the same rewards; only the source passed with them differs,
        // crystal for SAPPHIRE and gold for every other currency.
        if (cell->currency == Currency::SAPPHIRE) {
            RewardPanel::Show(day.add_item, day.add_money, {}, cell->currency,
                              Veldrin::Incendent::ActionEntityWhereFromCrystalGacha("DayAward"));
        } else {
            RewardPanel::Show(day.add_item, day.add_money, {}, cell->currency,
                              Veldrin::Incendent::ActionEntityWhereFromGoldGacha("DayAward"));
        }
    }
    // The cell looks its claim up again here, after the claim is stored, so it can change from
    // ready to claimed without waiting for the strip's next update.
    cell->UpdateSprite();
    Hide();
}

void PanelRouletteDayAwardInfo::SelectItem(PanelRouletteDayAwardInfoTemplate* cell) {
    // The old row goes dark before the null test, so SelectItem(nullptr) serves to clear the
    // highlight. It leaves mySelectItem and the detail texts as they were.
    if (mySelectItem) {
        mySelectItem->mySelect(false);
    }
    if (!cell) {
        return;
    }
    mySelectItem = eng::Ref<PanelRouletteDayAwardInfoTemplate>(cell);
    if (ItemNameText) {
        ItemNameText->setText(cell->myName);
    }
    if (ItemDescriptionText) {
        ItemDescriptionText->setText(cell->myDescription);
    }
    if (ItemImage) {
        ItemImage->setSprite(cell->mySprite);
    }
}

void PanelRouletteDayAwardInfo::Hide() {
    // Rows are hidden and kept in childObject, so the next Show can fill them again.
    for (const auto& cell : childObject) {
        if (cell) {
            cell->Hide();
        }
    }
    gameObject()->SetActive(false);
    eng::Resources::UnloadUnusedAssets();
}

PanelRouletteDayAwardInfoTemplate* PanelRouletteDayAwardInfo::GetChild(int index) {
    // The result can be null, which is why Show tests each row before filling it.
    return TemplateRowAt(childObject, index, panelTemplateRectTransform.get(),
                         panelContentRectTransform.get(), "roulette milestone rewards");
}
