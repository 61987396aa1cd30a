/*
 * Defines an action with a list of entities and its own ActionType. whats() points into the
 * object, so edits through it change the list that xml() stores.
 */
#pragma once

#include "game/quests/Action.h"

namespace Veldrin::Incendent {

class CallPet : public Action {
public:
    static constexpr const char* xmlType = "call_pet";

    WhatList Whats;

    const char* kind() const override { return xmlType; }
    ActionType type() const override { return ActionType::CallPet; }
    WhatList* whats() override { return &Whats; }
    void UpdateVersion(const Action& newer) override;

    static void xml(plat::XmlMap<CallPet>& m) { m.base<Action>().flatList("what", &CallPet::Whats); }
};

}  // namespace Veldrin::Incendent
