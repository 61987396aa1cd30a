/*
 * Keeps an action record with one optional entity. Its kind and stored name are "atomic_throw",
 * unlike the class name, so search saved data for that string.
 */
#pragma once

#include <memory>

#include "game/quests/AtomicAction.h"

namespace Veldrin::Incendent {

class AtomicDrop : public AtomicAction {
public:
    static constexpr const char* xmlType = "atomic_throw";

    std::shared_ptr<ActionEntityWhat> What;

    const char* kind() const override { return xmlType; }
    const ActionEntityWhat* what() const override { return What.get(); }

    static void xml(plat::XmlMap<AtomicDrop>& m) {
        m.base<AtomicAction>().element("what", &AtomicDrop::What);
    }
};

}  // namespace Veldrin::Incendent
