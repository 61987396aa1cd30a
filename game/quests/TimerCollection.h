#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "game/quests/TimerDataModel.h"
#include "platform/text/Guid.h"
#include "platform/xml/XmlSerializer.h"

namespace Veldrin::Timer {

// The play-time timers of the three save slots and each slot's game-start timer id, stored once per
// installation as plain XML.
class TimerCollection {
public:
    // One list per slot; absent in a file that has none yet.
    std::optional<std::vector<std::vector<TimerDataModel>>> Timers;
    // One id per slot; the empty id where the slot has no game-start timer.
    std::vector<plat::Guid> GamestartTimers;

    static constexpr const char* xmlType = "timers_collection";
    static constexpr const char* kPath = "data/timers";

    // "collection" holding one "ArrayOfTimerDataModel" per slot; the ids repeated as text.
    static void xml(plat::XmlMap<TimerCollection>& m) {
        m.element("collection", &TimerCollection::Timers);
        m.flatList("game_start_timers", &TimerCollection::GamestartTimers);
    }

    // data/timers.xml, else its Old copy; a missing file is first written as an empty collection. A
    // copy that does not read is set aside and the timers start from an empty collection.
    static std::shared_ptr<TimerCollection> LoadFromPersistentData();
    static void SaveTimers(const TimerCollection& timers);
    // Removes data/timers.xml; nothing in the game calls it.
    static void DeleteCurrentOffers();
};

}  // namespace Veldrin::Timer
