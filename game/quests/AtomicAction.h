#pragma once

#include <memory>

#include "game/quests/ActionEntityWhat.h"
#include "game/quests/ActionEntityWhereFrom.h"
#include "game/quests/ActionEntityWhereWith.h"
#include "game/quests/Coordinate.h"
#include "platform/text/DateTime.h"

namespace Veldrin::Incendent {

// One logged thing the player did: where (x, z) and when (network UTC), and, by kind, what, where
// it came from and what it was done with. Each kind is written with its name in "xsi:type".
class AtomicAction {
public:
    static constexpr const char* xmlType = "AtomicAction";

    virtual ~AtomicAction() = default;

    Coordinate Position;
    plat::DateTime Time;

    virtual const char* kind() const = 0;
    // The entities the kind carries; null when it has none of that sort or it is not set.
    virtual const ActionEntityWhat* what() const { return nullptr; }
    virtual const ActionEntityWhereFrom* from() const { return nullptr; }
    virtual const ActionEntityWhereWith* with() const { return nullptr; }

    static void xml(plat::XmlMap<AtomicAction>& m) {
        m.attribute("time", &AtomicAction::Time).element("position", &AtomicAction::Position);
    }

protected:
    AtomicAction() = default;
    AtomicAction(const AtomicAction&) = default;
    AtomicAction& operator=(const AtomicAction&) = default;
};

}  // namespace Veldrin::Incendent
