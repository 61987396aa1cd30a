/*
 * Fills one day of a reward row from that day's reward and the day being shown, leaving alone the
 * parts the layout has no reference for.
 */
#include "game/economy/PanelDailyRewardSlot.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/core/Localization.h"
#include "game/economy/DailyRewardTemplate.h"

ENGINE_REGISTER_COMPONENT(PanelDailyRewardSlot, eng::Component)

void PanelDailyRewardSlot::reflect(eng::Reflector& r) {
    r.field("itemIcon", &PanelDailyRewardSlot::itemIcon)
        .field("textCount", &PanelDailyRewardSlot::textCount)
        .field("textDayNumber", &PanelDailyRewardSlot::textDayNumber)
        .field("Checkmark", &PanelDailyRewardSlot::Checkmark)
        .field("CurrentDay", &PanelDailyRewardSlot::CurrentDay);
}

void PanelDailyRewardSlot::Set(int index, int day, const DailyRewardTemplate& reward) {
    if (textDayNumber) {
        textDayNumber->setText(Localization::GetText("#Day") + " " + std::to_string(index + 1));
    }
    // The index counts from 0 and the day from 1, so on day 3 slots 0 and 1 get the tick, slot 2
    // gets the marker below, and slot 3 gets neither.
    if (Checkmark) {
        Checkmark->SetActive(index < day - 1);
    }
    if (CurrentDay) {
        CurrentDay->SetActive(index == day - 1);
    }
    if (textCount) {
        textCount->setText(std::to_string(reward.amount));
    }
    if (itemIcon) {
        itemIcon->setSprite(reward.GetIcon());
    }
}

// Ticks the slot without a new Set; the marker for today's slot stays as it was.
void PanelDailyRewardSlot::SetCheckmark() {
    if (Checkmark) {
        Checkmark->SetActive(true);
    }
}
