#pragma once

#include <optional>

#include "platform/text/DateTime.h"
#include "platform/xml/XmlSerializer.h"

namespace Veldrin::Interface::Game::Offer {

// When an offer may run. Durations are seconds.
struct OfferTimeParams {
    // State: when the offer last started running.
    plat::DateTime ActualStartTime;
    // How long a run lasts from ActualStartTime; 0: without end; absent: until EndTime.
    std::optional<float> Duration;
    // Seconds after the player's first launch before the offer may start.
    float AfterStart = 0;
    plat::DateTime StartTime{2000, 1, 1};
    plat::DateTime EndTime{3000, 1, 1};

    static constexpr const char* xmlType = "times";
    static void xml(plat::XmlMap<OfferTimeParams>& m) {
        m.attribute("actual_start_time", &OfferTimeParams::ActualStartTime)
            .attribute("duration", &OfferTimeParams::Duration)
            .attribute("after_start", &OfferTimeParams::AfterStart)
            .attribute("start_time", &OfferTimeParams::StartTime)
            .attribute("end_time", &OfferTimeParams::EndTime);
    }
};

}  // namespace Veldrin::Interface::Game::Offer
