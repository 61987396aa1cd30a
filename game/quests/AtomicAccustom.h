/*
 * A log record that adds one what entity to the base's time and position; from() and with() stay
 * null because this kind overrides neither.
 */
#pragma once

#include <memory>

#include "game/quests/AtomicAction.h"

namespace Veldrin::Incendent {

class AtomicAccustom : public AtomicAction {
public:
    static constexpr const char* xmlType = "atomic_accustom";

    std::shared_ptr<ActionEntityWhat> What;

    const char* kind() const override { return xmlType; }
    const ActionEntityWhat* what() const override { return What.get(); }

    static void xml(plat::XmlMap<AtomicAccustom>& m) {
        m.base<AtomicAction>().element("what", &AtomicAccustom::What);
    }
};

}  // namespace Veldrin::Incendent
