/*
 * A where-from entity of kind "dino" carrying just a Name; the where-with family has a "dino" kind
 * too, so the string identifies a class only within its family.
 */
#pragma once

#include <string>
#include <utility>

#include "game/quests/ActionEntityWhereFrom.h"

namespace Veldrin::Incendent {

class ActionEntityWhereFromDino : public ActionEntityWhereFrom {
public:
    static constexpr const char* xmlType = "dino";
    ActionEntityWhereFromDino() = default;
    explicit ActionEntityWhereFromDino(std::string name) { Name = std::move(name); }

    const char* kind() const override { return xmlType; }

    static void xml(plat::XmlMap<ActionEntityWhereFromDino>& m) { m.base<ActionEntityWhereFrom>(); }
};

}  // namespace Veldrin::Incendent
