/*
 * A where-from entity of kind "daily_reward" that maps nothing beyond the base's "name" attribute;
 * a field added here would also need its own entry in xml() to be written.
 */
#pragma once

#include <string>
#include <utility>

#include "game/quests/ActionEntityWhereFrom.h"

namespace Veldrin::Incendent {

class ActionEntityWhereFromDailyReward : public ActionEntityWhereFrom {
public:
    static constexpr const char* xmlType = "daily_reward";
    ActionEntityWhereFromDailyReward() = default;
    explicit ActionEntityWhereFromDailyReward(std::string name) { Name = std::move(name); }

    const char* kind() const override { return xmlType; }

    static void xml(plat::XmlMap<ActionEntityWhereFromDailyReward>& m) { m.base<ActionEntityWhereFrom>(); }
};

}  // namespace Veldrin::Incendent
