/*
 * Adds a single entity to the AtomicAction fields under the kind "atomic_call_pet"; callers reach
 * it through what(), which gives null while What is empty.
 */
#pragma once

#include <memory>

#include "game/quests/AtomicAction.h"

namespace Veldrin::Incendent {

class AtomicCallPet : public AtomicAction {
public:
    static constexpr const char* xmlType = "atomic_call_pet";

    std::shared_ptr<ActionEntityWhat> What;

    const char* kind() const override { return xmlType; }
    const ActionEntityWhat* what() const override { return What.get(); }

    static void xml(plat::XmlMap<AtomicCallPet>& m) {
        m.base<AtomicAction>().element("what", &AtomicCallPet::What);
    }
};

}  // namespace Veldrin::Incendent
