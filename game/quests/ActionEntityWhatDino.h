/*
 * A dino as the subject of an action, identified by the inherited name.
 */
#pragma once

#include <string>
#include <utility>

#include "game/quests/ActionEntityWhat.h"

namespace Veldrin::Incendent {

class ActionEntityWhatDino : public ActionEntityWhat {
public:
    static constexpr const char* xmlType = "dino";
    ActionEntityWhatDino() = default;
    explicit ActionEntityWhatDino(std::string name) { Name = std::move(name); }

    const char* kind() const override { return xmlType; }

    // Maps the base members only, so a field added here needs its own attribute.
    static void xml(plat::XmlMap<ActionEntityWhatDino>& m) { m.base<ActionEntityWhat>(); }
};

}  // namespace Veldrin::Incendent
