/*
 * A subject of kind daily, made of the inherited name and amount only.
 */
#pragma once

#include <string>
#include <utility>

#include "game/quests/ActionEntityWhat.h"

namespace Veldrin::Incendent {

class ActionEntityWhatDaily : public ActionEntityWhat {
public:
    static constexpr const char* xmlType = "daily";
    ActionEntityWhatDaily() = default;
    // Assigned in the body, as the base has no constructor that takes a name.
    explicit ActionEntityWhatDaily(std::string name) { Name = std::move(name); }

    const char* kind() const override { return xmlType; }

    static void xml(plat::XmlMap<ActionEntityWhatDaily>& m) { m.base<ActionEntityWhat>(); }
};

}  // namespace Veldrin::Incendent
