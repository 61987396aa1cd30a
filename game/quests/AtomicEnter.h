/*
 * Gives AtomicAction the kind "atomic_enter" and no data of its own; xml() maps just the base
 * fields.
 */
#pragma once

#include <memory>

#include "game/quests/AtomicAction.h"

namespace Veldrin::Incendent {

class AtomicEnter : public AtomicAction {
public:
    static constexpr const char* xmlType = "atomic_enter";

    const char* kind() const override { return xmlType; }

    static void xml(plat::XmlMap<AtomicEnter>& m) { m.base<AtomicAction>(); }
};

}  // namespace Veldrin::Incendent
