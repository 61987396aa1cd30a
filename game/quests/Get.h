/*
 * Quest action with all three entity stages, read from flat XML elements, and two boolean
 * attributes that are false when the XML leaves them out.
 */
#pragma once

#include "game/quests/Action.h"

namespace Veldrin::Incendent {

class Get : public Action {
public:
    static constexpr const char* xmlType = "get";

    // False makes the quest checker count what the player holds now; true makes it add up the get
    // records logged since the quest started.
    bool Accumulate = false;
    bool TakeAway = false;
    WhatList Whats;
    FromList Froms;
    WithList Withs;

    const char* kind() const override { return xmlType; }
    ActionType type() const override { return ActionType::Get; }
    WhatList* whats() override { return &Whats; }
    FromList* froms() override { return &Froms; }
    WithList* withs() override { return &Withs; }
    void UpdateVersion(const Action& newer) override;

    static void xml(plat::XmlMap<Get>& m) {
        m.base<Action>()
            .attribute("accumulate", &Get::Accumulate)
            .attribute("takeaway", &Get::TakeAway)
            .flatList("what", &Get::Whats)
            .flatList("wherefrom", &Get::Froms)
            .flatList("wherewith", &Get::Withs);
    }
};

}  // namespace Veldrin::Incendent
