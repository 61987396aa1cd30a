/*
 * A quest action that pairs a list of subjects with a list of things used on them. The accessors
 * expose both lists to code that knows only Action, while froms() stays null as inherited.
 */
#pragma once

#include "game/quests/Action.h"

namespace Veldrin::Incendent {

class Accustom : public Action {
public:
    static constexpr const char* xmlType = "accustom";

    bool TakeAway = false;
    WhatList Whats;
    WithList Withs;

    const char* kind() const override { return xmlType; }
    ActionType type() const override { return ActionType::Accustom; }
    WhatList* whats() override { return &Whats; }
    WithList* withs() override { return &Withs; }
    void UpdateVersion(const Action& newer) override;

    static void xml(plat::XmlMap<Accustom>& m) {
        // The base mapping comes first, adding the shared action attributes.
        m.base<Action>()
            .attribute("takeaway", &Accustom::TakeAway)
            .flatList("what", &Accustom::Whats)
            .flatList("wherewith", &Accustom::Withs);
    }
};

}  // namespace Veldrin::Incendent
