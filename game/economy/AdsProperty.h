#pragma once

#include "platform/text/DateTime.h"
#include "platform/xml/XmlSerializer.h"

namespace Veldrin::Interface::Game::Offer {

// How often an offer's video (or purchase) may be used: `Count` uses per `Period` seconds, with a
// pause of `Delay` (up to `DelayMax`) seconds after each. The last four are the player's state.
struct AdsProperty {
    // 0 or less: no periodic refill.
    float Period = 0;
    float Delay = 0;
    // Above 0: the pause is drawn between Delay and DelayMax.
    float DelayMax = 0;
    // 0 or less: the watch button is never held back.
    float Count = 0;
    // Uses left in the current period.
    float CurrentCount = 0;
    plat::DateTime SetTime;
    plat::DateTime ResetTime;
    plat::DateTime DelayStop;
    // False: a running offer whose uses are spent leaves the running list.
    bool ViewOffer = true;

    static constexpr const char* xmlType = "period";
    static void xml(plat::XmlMap<AdsProperty>& m) {
        m.attribute("period", &AdsProperty::Period)
            .attribute("delay", &AdsProperty::Delay)
            .attribute("delay_max", &AdsProperty::DelayMax)
            .attribute("count", &AdsProperty::Count)
            .attribute("current_count", &AdsProperty::CurrentCount)
            .attribute("set_time", &AdsProperty::SetTime)
            .attribute("next_reset", &AdsProperty::ResetTime)
            .attribute("delay_stop", &AdsProperty::DelayStop)
            .attribute("view_offer", &AdsProperty::ViewOffer);
    }
};

}  // namespace Veldrin::Interface::Game::Offer
