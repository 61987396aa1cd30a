#pragma once

#include <optional>

#include "game/core/Currency.h"
#include "platform/text/Guid.h"
#include "platform/xml/XmlSerializer.h"

namespace Veldrin::Incendent {

// An incident's time limit in seconds of play time (0: none), the price of extra time (`Cost`,
// absent: the incident fails when its time is up), its growth `Ratio`, the new limit a purchase sets
// (`Count`), its currency, and the play-time timer that measures it.
struct IncendentTimerProperties {
    float Timer = 0;
    std::optional<float> Cost;
    float Ratio = 0;
    int Count = 0;
    ::Currency Currency = ::Currency::GOLD;
    plat::Guid TimerGuid;

    static constexpr const char* xmlType = "timer";
    static void xml(plat::XmlMap<IncendentTimerProperties>& m) {
        m.attribute("timer", &IncendentTimerProperties::Timer)
            .attribute("cost", &IncendentTimerProperties::Cost)
            .attribute("ratio", &IncendentTimerProperties::Ratio)
            .attribute("count", &IncendentTimerProperties::Count)
            .attribute("currency", &IncendentTimerProperties::Currency)
            .attribute("guid", &IncendentTimerProperties::TimerGuid);
    }
};

}  // namespace Veldrin::Incendent
