/*
 * Describes a quest action with an accumulate flag and a timer id, both mapped to XML attributes
 * on top of whatever the base action maps.
 */
#pragma once

#include "game/quests/Action.h"

namespace Veldrin::Incendent {

class Time : public Action {
public:
    static constexpr const char* xmlType = "time";

    bool Accumulate = false;
    // Only the id is kept here, not the timer's count.
    plat::Guid TimerGuid;

    const char* kind() const override { return xmlType; }
    ActionType type() const override { return ActionType::Time; }
    void UpdateVersion(const Action& newer) override;

    static void xml(plat::XmlMap<Time>& m) {
        m.base<Action>().attribute("accumulate", &Time::Accumulate).attribute("timer_guid", &Time::TimerGuid);
    }
};

}  // namespace Veldrin::Incendent
