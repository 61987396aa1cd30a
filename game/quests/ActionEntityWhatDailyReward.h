/*
 * A subject of kind daily_reward, holding just a name and an amount.
 */
#pragma once

#include <string>
#include <utility>

#include "game/quests/ActionEntityWhat.h"

namespace Veldrin::Incendent {

class ActionEntityWhatDailyReward : public ActionEntityWhat {
public:
    // Separate from the kind "daily", so the two must be compared as whole strings.
    static constexpr const char* xmlType = "daily_reward";
    ActionEntityWhatDailyReward() = default;
    explicit ActionEntityWhatDailyReward(std::string name) { Name = std::move(name); }

    const char* kind() const override { return xmlType; }

    static void xml(plat::XmlMap<ActionEntityWhatDailyReward>& m) { m.base<ActionEntityWhat>(); }
};

}  // namespace Veldrin::Incendent
