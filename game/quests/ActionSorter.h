#pragma once

#include <memory>

#include "game/quests/Action.h"

namespace Veldrin::Incendent {

// Orders actions by their check flag: those not yet done first.
struct ActionSorter {
    // -1, 0 or 1.
    int Compare(const Action& x, const Action& y) const {
        if (x.Check == y.Check) {
            return 0;
        }
        return x.Check ? 1 : -1;
    }
    bool operator()(const std::shared_ptr<Action>& x, const std::shared_ptr<Action>& y) const {
        return Compare(*x, *y) < 0;
    }
};

}  // namespace Veldrin::Incendent
