/*
 * A where-with entity of kind "dino" that carries just the inherited Name and, unlike the currency
 * and instrument kinds, has no subtype to keep in step with it.
 */
#pragma once

#include <string>
#include <utility>

#include "game/quests/ActionEntityWhereWith.h"

namespace Veldrin::Incendent {

class ActionEntityWhereWithDino : public ActionEntityWhereWith {
public:
    static constexpr const char* xmlType = "dino";
    ActionEntityWhereWithDino() = default;
    explicit ActionEntityWhereWithDino(std::string name) { Name = std::move(name); }

    const char* kind() const override { return xmlType; }

    static void xml(plat::XmlMap<ActionEntityWhereWithDino>& m) { m.base<ActionEntityWhereWith>(); }
};

}  // namespace Veldrin::Incendent
