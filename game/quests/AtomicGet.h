/*
 * Carries an action record with three independent entities, each of which may be unset, in which
 * case its accessor returns null. The members From and With are stored as "wherefrom" and
 * "wherewith"; the shared pointers keep ownership, so callers must not delete what they get.
 */
#pragma once

#include <memory>

#include "game/quests/AtomicAction.h"

namespace Veldrin::Incendent {

class AtomicGet : public AtomicAction {
public:
    static constexpr const char* xmlType = "atomic_get";

    std::shared_ptr<ActionEntityWhat> What;
    std::shared_ptr<ActionEntityWhereFrom> From;
    std::shared_ptr<ActionEntityWhereWith> With;

    const char* kind() const override { return xmlType; }
    const ActionEntityWhat* what() const override { return What.get(); }
    const ActionEntityWhereFrom* from() const override { return From.get(); }
    const ActionEntityWhereWith* with() const override { return With.get(); }

    static void xml(plat::XmlMap<AtomicGet>& m) {
        m.base<AtomicAction>()
            .element("what", &AtomicGet::What)
            .element("wherefrom", &AtomicGet::From)
            .element("wherewith", &AtomicGet::With);
    }
};

}  // namespace Veldrin::Incendent
