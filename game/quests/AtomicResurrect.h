#pragma once

#include <memory>

#include "game/quests/AtomicAction.h"

namespace Veldrin::Incendent {

// Older files wrote these under the accustom name; such records read back as AtomicAccustom.
class AtomicResurrect : public AtomicAction {
public:
    static constexpr const char* xmlType = "atomic_resurrect";

    std::shared_ptr<ActionEntityWhat> What;

    const char* kind() const override { return xmlType; }
    const ActionEntityWhat* what() const override { return What.get(); }

    static void xml(plat::XmlMap<AtomicResurrect>& m) {
        m.base<AtomicAction>().element("what", &AtomicResurrect::What);
    }
};

}  // namespace Veldrin::Incendent
