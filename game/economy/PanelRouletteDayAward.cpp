/*
 * Picks a milestone cell's icon and shine from the day's egg count and the stored claim. Set ties
 * the cell to a table row; the count comes through UpdateCount, or is written to the field and
 * followed by UpdateSprite. ShowAwardInfo hands the cell to the reward window, which asks canTake
 * before it claims.
 */
#include "game/economy/PanelRouletteDayAward.h"

#include <string>

#include "engine/core/Reflection.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/economy/PanelRouletteDayAwardInfo.h"
#include "game/economy/RouletteAwardsTemplate.h"
#include "game/economy/RouletteDayPrefs.h"

ENGINE_REGISTER_COMPONENT(PanelRouletteDayAward, eng::Component)

void PanelRouletteDayAward::reflect(eng::Reflector& r) {
    r.field("info", &PanelRouletteDayAward::info)
        .field("textCount", &PanelRouletteDayAward::textCount)
        .field("imgIcon", &PanelRouletteDayAward::imgIcon)
        .field("imgShine", &PanelRouletteDayAward::imgShine)
        .field("spCantTake", &PanelRouletteDayAward::spCantTake)
        .field("spCanTake", &PanelRouletteDayAward::spCanTake)
        .field("spTaked", &PanelRouletteDayAward::spTaked)
        .method("ShowAwardInfo", &PanelRouletteDayAward::ShowAwardInfo);
}

bool PanelRouletteDayAward::isTaked() const {
    // The claim is looked up by the milestone's count, not by the cell's id.
    return day && RouletteDayPrefs::IsTaked(currency, day->count);
}

bool PanelRouletteDayAward::canTake() const {
    return day && count >= day->count && !isTaked();
}

void PanelRouletteDayAward::Set(Currency cellCurrency, std::shared_ptr<const RouletteAwardsDaily> milestone,
                                int cellId) {
    currency = cellCurrency;
    day = std::move(milestone);
    id = cellId;
    // Only the label changes here; the icon and shine wait for UpdateSprite.
    if (textCount && day) {
        textCount->setText(std::to_string(day->count));
    }
}

void PanelRouletteDayAward::UpdateCount(int value) {
    count = value;
    UpdateSprite();
}

void PanelRouletteDayAward::UpdateSprite() {
    if (!day) {
        return;
    }
    const bool reached = count >= day->count;
    // A claim shows only on a reached milestone: at 3 eggs, a milestone of 5 looks locked even if
    // a claim is stored for it.
    const bool taked = reached && isTaked();
    if (imgShine) {
        imgShine->setEnabled(reached && !taked);
    }
    if (imgIcon) {
        imgIcon->setSprite(!reached ? spCantTake : taked ? spTaked : spCanTake);
    }
}

void PanelRouletteDayAward::ShowAwardInfo() {
    if (info) {
        info->Show(this);
    }
}
