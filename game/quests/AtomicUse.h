/*
 * Stores an action with a What and a From entity, the latter as "wherefrom". Both accessors return
 * borrowed pointers that live no longer than the record's own shared pointers, or null when unset.
 */
#pragma once

#include <memory>

#include "game/quests/AtomicAction.h"

namespace Veldrin::Incendent {

class AtomicUse : public AtomicAction {
public:
    static constexpr const char* xmlType = "atomic_use";

    std::shared_ptr<ActionEntityWhat> What;
    std::shared_ptr<ActionEntityWhereFrom> From;

    const char* kind() const override { return xmlType; }
    const ActionEntityWhat* what() const override { return What.get(); }
    const ActionEntityWhereFrom* from() const override { return From.get(); }

    static void xml(plat::XmlMap<AtomicUse>& m) {
        m.base<AtomicAction>().element("what", &AtomicUse::What).element("wherefrom", &AtomicUse::From);
    }
};

}  // namespace Veldrin::Incendent
