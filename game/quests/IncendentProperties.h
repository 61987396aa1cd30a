#pragma once

#include <optional>

#include "game/quests/IncendentRepeatProperties.h"
#include "game/quests/IncendentTimerProperties.h"
#include "platform/text/DateTime.h"

namespace Veldrin::Incendent {

// An incident's repeat rules, its time limit, and the network time of its latest start.
struct IncendentProperties {
    std::optional<IncendentRepeatProperties> Repeats;
    std::optional<IncendentTimerProperties> Timer;
    plat::DateTime StartTime;  // year 1 until the first start

    static constexpr const char* xmlType = "IncendentProperties";
    static void xml(plat::XmlMap<IncendentProperties>& m) {
        m.element("repeats", &IncendentProperties::Repeats)
            .element("times", &IncendentProperties::Timer)
            .attribute("start_time", &IncendentProperties::StartTime);
    }
};

}  // namespace Veldrin::Incendent
