/*
 * Describes a quest action with one list of what entries and a takeaway flag, mapped to XML on top
 * of whatever the base action maps.
 */
#pragma once

#include "game/quests/Action.h"

namespace Veldrin::Incendent {

class Resurrect : public Action {
public:
    static constexpr const char* xmlType = "ressurect";

    bool TakeAway = false;
    WhatList Whats;

    const char* kind() const override { return xmlType; }
    ActionType type() const override { return ActionType::Resurrect; }
    // Points into this object, so the result is valid only while the action lives.
    WhatList* whats() override { return &Whats; }
    void UpdateVersion(const Action& newer) override;

    static void xml(plat::XmlMap<Resurrect>& m) {
        m.base<Action>().attribute("takeaway", &Resurrect::TakeAway).flatList("what", &Resurrect::Whats);
    }
};

}  // namespace Veldrin::Incendent
