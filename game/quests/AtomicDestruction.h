/*
 * Holds an action record with two entities, handed out through what() and with() as borrowed
 * pointers, null when unset. The second is stored as "wherewith", so the element name differs from
 * the member's.
 */
#pragma once

#include <memory>

#include "game/quests/AtomicAction.h"

namespace Veldrin::Incendent {

class AtomicDestruction : public AtomicAction {
public:
    static constexpr const char* xmlType = "atomic_destruction";

    std::shared_ptr<ActionEntityWhat> What;
    std::shared_ptr<ActionEntityWhereWith> With;

    const char* kind() const override { return xmlType; }
    const ActionEntityWhat* what() const override { return What.get(); }
    const ActionEntityWhereWith* with() const override { return With.get(); }

    static void xml(plat::XmlMap<AtomicDestruction>& m) {
        m.base<AtomicAction>()
            .element("what", &AtomicDestruction::What)
            .element("wherewith", &AtomicDestruction::With);
    }
};

}  // namespace Veldrin::Incendent
