/*
 * A building as the subject of an action, told apart from other subjects by its type name alone.
 */
#pragma once

#include <string>
#include <utility>

#include "game/quests/ActionEntityWhat.h"

namespace Veldrin::Incendent {

class ActionEntityWhatBuilding : public ActionEntityWhat {
public:
    static constexpr const char* xmlType = "building";
    ActionEntityWhatBuilding() = default;
    // Only the name is set; Amount keeps the base default of 1.
    explicit ActionEntityWhatBuilding(std::string name) { Name = std::move(name); }

    const char* kind() const override { return xmlType; }

    static void xml(plat::XmlMap<ActionEntityWhatBuilding>& m) { m.base<ActionEntityWhat>(); }
};

}  // namespace Veldrin::Incendent
