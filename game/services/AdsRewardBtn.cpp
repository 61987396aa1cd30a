/*
 * Switches a button between a waiting look, with a time text and no taps, and a ready look that
 * takes taps. UpdateTimer and AdsAvailable each set both item groups, so either may follow the
 * other.
 */
#include "game/services/AdsRewardBtn.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

ENGINE_REGISTER_COMPONENT(AdsRewardBtn, eng::Component)

void AdsRewardBtn::reflect(eng::Reflector& r) {
    r.field("btn", &AdsRewardBtn::btn)
        .field("imgIcon", &AdsRewardBtn::imgIcon)
        .field("textTime", &AdsRewardBtn::textTime)
        .field("ItemForTimer", &AdsRewardBtn::ItemForTimer)
        .field("ItemForActive", &AdsRewardBtn::ItemForActive);
    r.method("AdsAvailable", &AdsRewardBtn::AdsAvailable)
        .method("Show", &AdsRewardBtn::Show)
        .method("Hide", &AdsRewardBtn::Hide);
}

// Does not show a hidden button; only Show and AdsAvailable do that.
void AdsRewardBtn::UpdateTimer(const std::string& time) {
    if (btn) {
        btn->setInteractable(false);
    }
    // The lock above comes first, so a button hidden here stays locked even if Show brings it
    // back.
    if (!textTime) {
        Hide();
        return;
    }
    SetActive(ItemForTimer, true);
    SetActive(ItemForActive, false);
    textTime->setText(time);
}

void AdsRewardBtn::AdsAvailable() {
    Show();
    if (btn) {
        btn->setInteractable(true);
    }
    SetActive(ItemForTimer, false);
    SetActive(ItemForActive, true);
}

void AdsRewardBtn::Show() {
    gameObject()->SetActive(true);
}

void AdsRewardBtn::Hide() {
    gameObject()->SetActive(false);
}

void AdsRewardBtn::SetActive(const std::vector<eng::Ref<eng::GameObject>>& items, bool active) {
    for (const eng::Ref<eng::GameObject>& item : items) {
        // Empty entries in the list are skipped.
        if (item) {
            item->SetActive(active);
        }
    }
}
