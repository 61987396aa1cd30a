/*
 * A where-from entity of kind "shop" holding just the inherited Name; a default-constructed one
 * has an empty name until the caller or the XML reader fills it.
 */
#pragma once

#include <string>
#include <utility>

#include "game/quests/ActionEntityWhereFrom.h"

namespace Veldrin::Incendent {

class ActionEntityWhereFromShop : public ActionEntityWhereFrom {
public:
    static constexpr const char* xmlType = "shop";
    ActionEntityWhereFromShop() = default;
    explicit ActionEntityWhereFromShop(std::string name) { Name = std::move(name); }

    const char* kind() const override { return xmlType; }

    static void xml(plat::XmlMap<ActionEntityWhereFromShop>& m) { m.base<ActionEntityWhereFrom>(); }
};

}  // namespace Veldrin::Incendent
