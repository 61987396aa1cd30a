/*
 * A currency as the subject of an action; unlike the plain named kinds it carries two values of
 * its own, mapped to XML after the base attributes.
 */
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "game/core/Currency.h"
#include "game/quests/ActionEntityWhat.h"

namespace Veldrin::Incendent {

class ActionEntityWhatCurrency : public ActionEntityWhat {
public:
    static constexpr const char* xmlType = "currency";
    ActionEntityWhatCurrency() = default;
    explicit ActionEntityWhatCurrency(std::string name) { Name = std::move(name); }
    // A record built from a name alone is about GOLD until the subtype is set.
    Currency Subtype = Currency::GOLD;
    std::optional<std::string> LocalCurrency;  // carried, not read

    const char* kind() const override { return xmlType; }

    static void xml(plat::XmlMap<ActionEntityWhatCurrency>& m) {
        m.base<ActionEntityWhat>()
            .attribute("subtype", &ActionEntityWhatCurrency::Subtype)
            .attribute("local_currency", &ActionEntityWhatCurrency::LocalCurrency);
    }
};

}  // namespace Veldrin::Incendent
