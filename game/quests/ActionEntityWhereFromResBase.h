/*
 * A where-from entity of kind "rbase" with just the inherited Name; the what family has an "rbase"
 * kind as well, and lookups by base class keep the two apart.
 */
#pragma once

#include <string>
#include <utility>

#include "game/quests/ActionEntityWhereFrom.h"

namespace Veldrin::Incendent {

class ActionEntityWhereFromResBase : public ActionEntityWhereFrom {
public:
    static constexpr const char* xmlType = "rbase";
    ActionEntityWhereFromResBase() = default;
    explicit ActionEntityWhereFromResBase(std::string name) { Name = std::move(name); }

    const char* kind() const override { return xmlType; }

    static void xml(plat::XmlMap<ActionEntityWhereFromResBase>& m) { m.base<ActionEntityWhereFrom>(); }
};

}  // namespace Veldrin::Incendent
