/*
 * A quest action that holds two lists, Whats and Froms, hands them out through the Action
 * interface as pointers into itself, and maps both to XML after the base action's own mapping.
 */
#pragma once

#include "game/quests/Action.h"

namespace Veldrin::Incendent {

class Use : public Action {
public:
    static constexpr const char* xmlType = "use";

    WhatList Whats;
    FromList Froms;

    const char* kind() const override { return xmlType; }
    ActionType type() const override { return ActionType::Use; }
    WhatList* whats() override { return &Whats; }
    FromList* froms() override { return &Froms; }
    void UpdateVersion(const Action& newer) override;

    static void xml(plat::XmlMap<Use>& m) {
        m.base<Action>().flatList("what", &Use::Whats).flatList("wherefrom", &Use::Froms);
    }
};

}  // namespace Veldrin::Incendent
