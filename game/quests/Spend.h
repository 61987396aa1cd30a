/*
 * Describes a quest action with two lists, what entries and where-from entries, both mapped to XML
 * on top of whatever the base action maps.
 */
#pragma once

#include "game/quests/Action.h"

namespace Veldrin::Incendent {

class Spend : public Action {
public:
    static constexpr const char* xmlType = "spend";

    WhatList Whats;
    FromList Froms;

    const char* kind() const override { return xmlType; }
    ActionType type() const override { return ActionType::Spend; }
    WhatList* whats() override { return &Whats; }
    // Like whats(), points into this object and is valid only while it lives.
    FromList* froms() override { return &Froms; }
    void UpdateVersion(const Action& newer) override;

    static void xml(plat::XmlMap<Spend>& m) {
        m.base<Action>().flatList("what", &Spend::Whats).flatList("wherefrom", &Spend::Froms);
    }
};

}  // namespace Veldrin::Incendent
