/*
 * A button as the subject of an action, with no data beyond the inherited name and amount.
 */
#pragma once

#include <string>
#include <utility>

#include "game/quests/ActionEntityWhat.h"

namespace Veldrin::Incendent {

class ActionEntityWhatButton : public ActionEntityWhat {
public:
    static constexpr const char* xmlType = "button";
    // Spelled out because the constructor below suppresses the implicit one.
    ActionEntityWhatButton() = default;
    explicit ActionEntityWhatButton(std::string name) { Name = std::move(name); }

    const char* kind() const override { return xmlType; }

    static void xml(plat::XmlMap<ActionEntityWhatButton>& m) { m.base<ActionEntityWhat>(); }
};

}  // namespace Veldrin::Incendent
