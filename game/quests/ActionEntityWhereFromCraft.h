/*
 * A where-from entity of kind "craft" that holds just the base's Name, set in the constructor body
 * because a derived class cannot initialize a base's member in its initializer list.
 */
#pragma once

#include <string>
#include <utility>

#include "game/quests/ActionEntityWhereFrom.h"

namespace Veldrin::Incendent {

class ActionEntityWhereFromCraft : public ActionEntityWhereFrom {
public:
    static constexpr const char* xmlType = "craft";
    ActionEntityWhereFromCraft() = default;
    explicit ActionEntityWhereFromCraft(std::string name) { Name = std::move(name); }

    const char* kind() const override { return xmlType; }

    static void xml(plat::XmlMap<ActionEntityWhereFromCraft>& m) { m.base<ActionEntityWhereFrom>(); }
};

}  // namespace Veldrin::Incendent
