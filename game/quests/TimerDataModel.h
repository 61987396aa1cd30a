#pragma once

#include "platform/text/DateTime.h"
#include "platform/text/Guid.h"
#include "platform/xml/XmlSerializer.h"

namespace Veldrin::Timer {

// One play-time stopwatch. It never runs out by itself: it counts up, and callers compare its count
// with their limit.
class TimerDataModel {
public:
    // Network time when the timer was made; not used for counting.
    plat::DateTime StartTime;
    // Seconds of play counted so far.
    float Ticks = 0;
    plat::Guid Guid;

    static constexpr const char* xmlType = "TimerDataModel";

    static void xml(plat::XmlMap<TimerDataModel>& m) {
        m.attribute("start_time", &TimerDataModel::StartTime);
        m.attribute("ticks", &TimerDataModel::Ticks);
        m.attribute("guid", &TimerDataModel::Guid);
    }
};

}  // namespace Veldrin::Timer
