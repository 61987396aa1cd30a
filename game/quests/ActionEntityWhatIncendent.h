/*
 * A subject of kind incendent, referred to by name and without further data.
 */
#pragma once

#include <string>
#include <utility>

#include "game/quests/ActionEntityWhat.h"

namespace Veldrin::Incendent {

class ActionEntityWhatIncendent : public ActionEntityWhat {
public:
    // This spelling is part of the XML format, so changing it would break the match with existing
    // data.
    static constexpr const char* xmlType = "incendent";
    ActionEntityWhatIncendent() = default;
    explicit ActionEntityWhatIncendent(std::string name) { Name = std::move(name); }

    const char* kind() const override { return xmlType; }

    static void xml(plat::XmlMap<ActionEntityWhatIncendent>& m) { m.base<ActionEntityWhat>(); }
};

}  // namespace Veldrin::Incendent
