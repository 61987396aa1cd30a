/*
 * Defines an action with a list of entities. Its type() is ActionType::Null, so kind() is what
 * identifies it; whats() exposes the member list itself for changes.
 */
#pragma once

#include "game/quests/Action.h"

namespace Veldrin::Incendent {

class ButtonAction : public Action {
public:
    static constexpr const char* xmlType = "button_action";

    WhatList Whats;

    const char* kind() const override { return xmlType; }
    ActionType type() const override { return ActionType::Null; }
    WhatList* whats() override { return &Whats; }

    static void xml(plat::XmlMap<ButtonAction>& m) {
        m.base<Action>().flatList("what", &ButtonAction::Whats);
    }
};

}  // namespace Veldrin::Incendent
