/*
 * Extends AtomicAction with two entities, What and From, read through what() and from(), which
 * return null for an unset one. From is stored under "wherefrom", and with() is left as the base
 * has it.
 */
#pragma once

#include <memory>

#include "game/quests/AtomicAction.h"

namespace Veldrin::Incendent {

class AtomicSpend : public AtomicAction {
public:
    static constexpr const char* xmlType = "atomic_spend";

    std::shared_ptr<ActionEntityWhat> What;
    std::shared_ptr<ActionEntityWhereFrom> From;

    const char* kind() const override { return xmlType; }
    const ActionEntityWhat* what() const override { return What.get(); }
    const ActionEntityWhereFrom* from() const override { return From.get(); }

    static void xml(plat::XmlMap<AtomicSpend>& m) {
        m.base<AtomicAction>().element("what", &AtomicSpend::What).element("wherefrom", &AtomicSpend::From);
    }
};

}  // namespace Veldrin::Incendent
