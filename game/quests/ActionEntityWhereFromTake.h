/*
 * A where-from entity of kind "take" whose one piece of data is the inherited Name; the
 * constructor is explicit, so a plain string never turns into a source unnoticed.
 */
#pragma once

#include <string>
#include <utility>

#include "game/quests/ActionEntityWhereFrom.h"

namespace Veldrin::Incendent {

class ActionEntityWhereFromTake : public ActionEntityWhereFrom {
public:
    static constexpr const char* xmlType = "take";
    ActionEntityWhereFromTake() = default;
    explicit ActionEntityWhereFromTake(std::string name) { Name = std::move(name); }

    const char* kind() const override { return xmlType; }

    static void xml(plat::XmlMap<ActionEntityWhereFromTake>& m) { m.base<ActionEntityWhereFrom>(); }
};

}  // namespace Veldrin::Incendent
