/*
 * A what entity of kind "offer" with no field of its own; the where-from family uses the same kind
 * name, so the base class tells the two apart.
 */
#pragma once

#include <string>
#include <utility>

#include "game/quests/ActionEntityWhat.h"

namespace Veldrin::Incendent {

class ActionEntityWhatOffer : public ActionEntityWhat {
public:
    static constexpr const char* xmlType = "offer";
    ActionEntityWhatOffer() = default;
    explicit ActionEntityWhatOffer(std::string name) { Name = std::move(name); }

    const char* kind() const override { return xmlType; }

    static void xml(plat::XmlMap<ActionEntityWhatOffer>& m) { m.base<ActionEntityWhat>(); }
};

}  // namespace Veldrin::Incendent
