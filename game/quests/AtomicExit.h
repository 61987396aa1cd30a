/*
 * Marks an action by kind alone: "atomic_exit" is added, while the stored fields are
 * AtomicAction's.
 */
#pragma once

#include <memory>

#include "game/quests/AtomicAction.h"

namespace Veldrin::Incendent {

class AtomicExit : public AtomicAction {
public:
    static constexpr const char* xmlType = "atomic_exit";

    const char* kind() const override { return xmlType; }

    static void xml(plat::XmlMap<AtomicExit>& m) { m.base<AtomicAction>(); }
};

}  // namespace Veldrin::Incendent
