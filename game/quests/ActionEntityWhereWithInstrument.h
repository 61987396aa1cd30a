/*
 * A where-with entity of kind "instrument" that pairs the inherited Name with a weapon type,
 * written as "subtype"; ActionReports::HeldInstrument fills both from the same item template.
 */
#pragma once

#include <string>
#include <utility>

#include "game/core/WeaponType.h"
#include "game/quests/ActionEntityWhereWith.h"

namespace Veldrin::Incendent {

class ActionEntityWhereWithInstrument : public ActionEntityWhereWith {
public:
    static constexpr const char* xmlType = "instrument";
    ActionEntityWhereWithInstrument() = default;
    explicit ActionEntityWhereWithInstrument(std::string name) { Name = std::move(name); }
    // None means the type was not set; the name constructor leaves it so.
    WeaponType Subtype = WeaponType::None;

    const char* kind() const override { return xmlType; }

    static void xml(plat::XmlMap<ActionEntityWhereWithInstrument>& m) {
        m.base<ActionEntityWhereWith>().attribute("subtype", &ActionEntityWhereWithInstrument::Subtype);
    }
};

}  // namespace Veldrin::Incendent
