/*
 * A where-from entity of kind "incendent" with the inherited Name as its data; the kind string is
 * part of the written XML, so its spelling has to stay as it is.
 */
#pragma once

#include <string>
#include <utility>

#include "game/quests/ActionEntityWhereFrom.h"

namespace Veldrin::Incendent {

class ActionEntityWhereFromIncendent : public ActionEntityWhereFrom {
public:
    static constexpr const char* xmlType = "incendent";
    ActionEntityWhereFromIncendent() = default;
    explicit ActionEntityWhereFromIncendent(std::string name) { Name = std::move(name); }

    const char* kind() const override { return xmlType; }

    static void xml(plat::XmlMap<ActionEntityWhereFromIncendent>& m) { m.base<ActionEntityWhereFrom>(); }
};

}  // namespace Veldrin::Incendent
