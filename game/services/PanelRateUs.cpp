/*
 * Runs the rating dialog from opening to outcome. ShowPanel resets it with the rate button locked,
 * StarButtonClick records a choice and unlocks the button, and RateButtonClick stores and reports
 * the rating, then picks the thanks panel or the store page. The field count carries the choice
 * between those steps, so a rating makes sense only after a star was pressed. Init and OnDestroy
 * pair the event subscription that can also open the dialog.
 */
#include "game/services/PanelRateUs.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/BuildSettings.h"
#include "game/core/Events.h"
#include "game/core/Localization.h"
#include "game/core/MyGameManager.h"
#include "game/core/MyOpenURL.h"
#include "game/core/WorldEvents.h"
#include "game/services/MyAnalytics.h"
#include "game/services/ServiceEventRecords.h"

ENGINE_REGISTER_COMPONENT(PanelRateUs, eng::Component)

void PanelRateUs::reflect(eng::Reflector& r) {
    r.field("starsDescription", &PanelRateUs::starsDescription)
        .field("stars", &PanelRateUs::stars)
        .field("ThanksPanel", &PanelRateUs::ThanksPanel)
        .field("RateButton", &PanelRateUs::RateButton)
        .field("StarsDescription", &PanelRateUs::StarsDescription)
        .method("ShowPanel", &PanelRateUs::ShowPanel)
        .method("HidePanel", &PanelRateUs::HidePanel)
        .method("StarButtonClick", &PanelRateUs::StarButtonClick)
        .method("RateButtonClick", &PanelRateUs::RateButtonClick)
        .method("GoToMarket", &PanelRateUs::GoToMarket)
        .method("ThanksButtonClick", &PanelRateUs::ThanksButtonClick);
}

bool PanelRateUs::RateUsDinoSaddle() {
    // A missing key reads as 0, so a player with no stored value counts as not yet asked.
    return eng::Engine::instance().prefs().getInt(kRateUsDinoSaddleKey, 0) == 1;
}

void PanelRateUs::RateUsDinoSaddle(bool value) {
    eng::Prefs& prefs = eng::Engine::instance().prefs();
    prefs.setInt(kRateUsDinoSaddleKey, value ? 1 : 0);
    prefs.save();
}

void PanelRateUs::Init() {
    Events::instance().AddListener(this, &PanelRateUs::OnShowRateUs);
}

void PanelRateUs::OnDestroy() {
    Events::instance().RemoveListener(this, &PanelRateUs::OnShowRateUs);
}

void PanelRateUs::OnShowRateUs(EventShowRateUs&) {
    // RateButtonClick stores 1 to 5 through the same accessor, so once a rating is held this event
    // no longer opens the dialog. ShowPanel has no such check and opens it regardless.
    if (MyGameManager::rateUs() == -1) {
        ShowPanel(false);
    }
}

void PanelRateUs::ShowPanel(bool) {
    gameObject()->SetActive(true);
    count = 0;
    setStars(0);
    if (StarsDescription) {
        StarsDescription->setText("");
    }
    // With count at 0, a press now would be sent as a one-star rating the player never chose; the
    // locked button prevents that.
    if (RateButton) {
        RateButton->setInteractable(false);
    }
    if (ThanksPanel) {
        ThanksPanel->SetActive(false);
    }
    MyAnalytics::RateUsViewed();
}

void PanelRateUs::HidePanel() {
    gameObject()->SetActive(false);
    eng::Resources::UnloadUnusedAssets();
}

void PanelRateUs::StarButtonClick(int num) {
    if (num < 0 || num >= kStars) {
        eng::Log::warning("PanelRateUs: star " + std::to_string(num) + " is not one of the five; ignored");
        return;
    }
    // The index counts from 0 and the stars from 1: pressing the third star gives num 2, count 2
    // and three lit stars.
    count = num;
    setStars(count + 1);
    if (StarsDescription) {
        const std::size_t index = static_cast<std::size_t>(count);
        // The caption list is filled from the scene and may be shorter than five; a star without a
        // key gets an empty caption.
        StarsDescription->setText(
            index < starsDescription.size() ? Localization::GetText(starsDescription[index]) : std::string());
    }
    if (RateButton) {
        RateButton->setInteractable(true);
    }
}

void PanelRateUs::RateButtonClick() {
    const int rating = count + 1;
    MyGameManager::rateUs(rating);
    MyAnalytics::RateUs(rating);
    // Outside iOS a rating of 3 stops at the thanks panel and a 4 goes to the store; on iOS even a
    // 1 goes to the store.
    if (BuildSettings::Market() != TargetMarket::IOS && rating <= 3) {
        if (ThanksPanel) {
            ThanksPanel->SetActive(true);
        }
        // Raised here because this branch returns early; on the other path GoToMarket raises it.
        WorldEvents::EventEndLoading();
        return;
    }
    GoToMarket();
}

void PanelRateUs::GoToMarket() {
    HidePanel();
    MyOpenURL::OpenUrlReview();
    WorldEvents::EventEndLoading();
}

// Closes the dialog after a low rating. The thanks panel is switched off too, though ShowPanel
// would also do so at the next opening.
void PanelRateUs::ThanksButtonClick() {
    if (ThanksPanel) {
        ThanksPanel->SetActive(false);
    }
    HidePanel();
    MyAnalytics::RateUsClosed();
}

// Stars 1 to `lit` show, the others hide.
void PanelRateUs::setStars(int lit) {
    // With lit at 3, entries 0, 1 and 2 are active and 3 and 4 are not. An empty reference is
    // skipped but still takes up its position.
    for (std::size_t i = 0; i < stars.size(); ++i) {
        if (stars[i]) {
            stars[i]->SetActive(static_cast<int>(i) < lit);
        }
    }
}
