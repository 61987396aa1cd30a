/*
 * Quest action matched against logged implement records by its what and wherewith lists. The
 * pointers it returns lead into this object, so they are valid only as long as the action lives.
 */
#pragma once

#include "game/quests/Action.h"

namespace Veldrin::Incendent {

class Implement : public Action {
public:
    static constexpr const char* xmlType = "implement";

    WhatList Whats;
    WithList Withs;

    const char* kind() const override { return xmlType; }
    ActionType type() const override { return ActionType::Implement; }
    WhatList* whats() override { return &Whats; }
    WithList* withs() override { return &Withs; }
    void UpdateVersion(const Action& newer) override;

    static void xml(plat::XmlMap<Implement>& m) {
        m.base<Action>().flatList("what", &Implement::Whats).flatList("wherewith", &Implement::Withs);
    }
};

}  // namespace Veldrin::Incendent
