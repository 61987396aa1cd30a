/*
 * Quest action that reads its what and wherewith elements as flat XML lists and hands out pointers
 * to both for record matching. It overrides no froms(), so that stage stays as Action defines it.
 */
#pragma once

#include "game/quests/Action.h"

namespace Veldrin::Incendent {

class Destruction : public Action {
public:
    static constexpr const char* xmlType = "destruction";

    WhatList Whats;
    WithList Withs;

    const char* kind() const override { return xmlType; }
    ActionType type() const override { return ActionType::Destruction; }
    WhatList* whats() override { return &Whats; }
    WithList* withs() override { return &Withs; }
    void UpdateVersion(const Action& newer) override;

    static void xml(plat::XmlMap<Destruction>& m) {
        m.base<Action>().flatList("what", &Destruction::Whats).flatList("wherewith", &Destruction::Withs);
    }
};

}  // namespace Veldrin::Incendent
