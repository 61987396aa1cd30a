/*
 * A what entity of kind "rbase" with no field of its own; ActionReports::DestroyResource builds
 * one from the resource's name and leaves the base's other data at its defaults.
 */
#pragma once

#include <string>
#include <utility>

#include "game/quests/ActionEntityWhat.h"

namespace Veldrin::Incendent {

class ActionEntityWhatResBase : public ActionEntityWhat {
public:
    static constexpr const char* xmlType = "rbase";
    ActionEntityWhatResBase() = default;
    explicit ActionEntityWhatResBase(std::string name) { Name = std::move(name); }

    const char* kind() const override { return xmlType; }

    static void xml(plat::XmlMap<ActionEntityWhatResBase>& m) { m.base<ActionEntityWhat>(); }
};

}  // namespace Veldrin::Incendent
