/*
 * A what entity of kind "inventory_slot" that adds no field and maps just what its base maps;
 * kind() and the XML name share one constant, so they cannot drift apart.
 */
#pragma once

#include <string>
#include <utility>

#include "game/quests/ActionEntityWhat.h"

namespace Veldrin::Incendent {

class ActionEntityWhatInventorySlot : public ActionEntityWhat {
public:
    static constexpr const char* xmlType = "inventory_slot";
    ActionEntityWhatInventorySlot() = default;
    explicit ActionEntityWhatInventorySlot(std::string name) { Name = std::move(name); }

    const char* kind() const override { return xmlType; }

    static void xml(plat::XmlMap<ActionEntityWhatInventorySlot>& m) { m.base<ActionEntityWhat>(); }
};

}  // namespace Veldrin::Incendent
