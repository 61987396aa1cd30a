/*
 * Provides an AtomicAction whose only addition is the kind "atomic_time"; no entity accessor is
 * overridden here.
 */
#pragma once

#include <memory>

#include "game/quests/AtomicAction.h"

namespace Veldrin::Incendent {

class AtomicTime : public AtomicAction {
public:
    static constexpr const char* xmlType = "atomic_time";

    const char* kind() const override { return xmlType; }

    static void xml(plat::XmlMap<AtomicTime>& m) { m.base<AtomicAction>(); }
};

}  // namespace Veldrin::Incendent
