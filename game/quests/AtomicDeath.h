/*
 * Supplies a record that carries nothing beyond the AtomicAction fields; only its kind string
 * tells it apart.
 */
#pragma once

#include <memory>

#include "game/quests/AtomicAction.h"

namespace Veldrin::Incendent {

class AtomicDeath : public AtomicAction {
public:
    static constexpr const char* xmlType = "atomic_death";

    const char* kind() const override { return xmlType; }

    static void xml(plat::XmlMap<AtomicDeath>& m) { m.base<AtomicAction>(); }
};

}  // namespace Veldrin::Incendent
