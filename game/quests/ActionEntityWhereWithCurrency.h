/*
 * A where-with entity of kind "currency" that pairs the inherited Name with a Currency value,
 * written as "subtype" after the base's "name" attribute.
 */
#pragma once

#include <string>
#include <utility>

#include "game/core/Currency.h"
#include "game/quests/ActionEntityWhereWith.h"

namespace Veldrin::Incendent {

class ActionEntityWhereWithCurrency : public ActionEntityWhereWith {
public:
    static constexpr const char* xmlType = "currency";
    ActionEntityWhereWithCurrency() = default;
    explicit ActionEntityWhereWithCurrency(std::string name) { Name = std::move(name); }
    // Starts as GOLD whatever name is given, so a caller that means another currency must set it
    // too.
    Currency Subtype = Currency::GOLD;

    const char* kind() const override { return xmlType; }

    static void xml(plat::XmlMap<ActionEntityWhereWithCurrency>& m) {
        m.base<ActionEntityWhereWith>().attribute("subtype", &ActionEntityWhereWithCurrency::Subtype);
    }
};

}  // namespace Veldrin::Incendent
