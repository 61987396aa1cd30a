/*
 * Describes an action record with one entity, stored as "what" beside the AtomicAction fields;
 * what() lends a pointer that What still owns, null when it is unset.
 */
#pragma once

#include <memory>

#include "game/quests/AtomicAction.h"

namespace Veldrin::Incendent {

class AtomicButton : public AtomicAction {
public:
    static constexpr const char* xmlType = "atomic_button";

    std::shared_ptr<ActionEntityWhat> What;

    const char* kind() const override { return xmlType; }
    const ActionEntityWhat* what() const override { return What.get(); }

    static void xml(plat::XmlMap<AtomicButton>& m) {
        m.base<AtomicAction>().element("what", &AtomicButton::What);
    }
};

}  // namespace Veldrin::Incendent
