#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/core/Currency.h"
#include "game/quests/ActionEntityWhat.h"
#include "game/quests/ActionEntityWhereFrom.h"
#include "game/quests/ActionEntityWhereWith.h"
#include "game/quests/ActionType.h"
#include "game/quests/RectCoords.h"
#include "platform/xml/XmlSerializer.h"

namespace Veldrin::Incendent {

using WhatList = std::optional<std::vector<std::shared_ptr<ActionEntityWhat>>>;
using FromList = std::optional<std::vector<std::shared_ptr<ActionEntityWhereFrom>>>;
using WithList = std::optional<std::vector<std::shared_ptr<ActionEntityWhereWith>>>;

// One thing a quest condition asks of the player: get, use, destroy, tame, ... an amount of
// something, or play for a time. A definition and, once the quest runs, its state: `CurrentAmount`
// and `Check` are written at run time. Each kind is written with its name in "xsi:type".
class Action {
public:
    static constexpr const char* xmlType = "Action";

    virtual ~Action() = default;

    std::optional<RectCoords> Coords;
    float Amount = 1;
    std::optional<float> MaxAmount;
    float CurrentAmount = 0;
    bool Check = false;
    std::optional<std::string> Icon;
    std::optional<std::string> Text;
    std::optional<float> Weight;
    std::optional<Currency> CurrencySkip;
    float Cost = 0;
    SkipSwitch Switch = SkipSwitch::formula;
    // Run-time: the player paid to skip this action. Inventory and time tests are made afresh every
    // second, so without it the next test would take back what was paid for. Absent until a skip.
    std::optional<bool> Skipped;

    // The kind's "xsi:type" name, and its ActionType (Null for a button action).
    virtual const char* kind() const = 0;
    virtual ActionType type() const = 0;

    // The entity lists the kind has; null for a list the kind does not have.
    virtual WhatList* whats() { return nullptr; }
    virtual FromList* froms() { return nullptr; }
    virtual WithList* withs() { return nullptr; }
    const WhatList* whats() const { return const_cast<Action*>(this)->whats(); }
    const FromList* froms() const { return const_cast<Action*>(this)->froms(); }
    const WithList* withs() const { return const_cast<Action*>(this)->withs(); }

    // Takes the definition members of a newer record of the same kind; run-time members stay.
    virtual void UpdateVersion(const Action& newer);

    static void xml(plat::XmlMap<Action>& m) {
        m.element("coordinates", &Action::Coords)
            .attribute("amount", &Action::Amount)
            .attribute("max_amount", &Action::MaxAmount)
            .attribute("current_amount", &Action::CurrentAmount)
            .attribute("check", &Action::Check)
            .attribute("icon", &Action::Icon)
            .attribute("desc", &Action::Text)
            .attribute("weight", &Action::Weight)
            .attribute("currency_skip", &Action::CurrencySkip)
            .attribute("cost", &Action::Cost)
            .attribute("switch", &Action::Switch)
            .attribute("skipped", &Action::Skipped);
    }

protected:
    Action() = default;
    Action(const Action&) = default;
    Action& operator=(const Action&) = default;
};

}  // namespace Veldrin::Incendent
