/*
 * Brings quest actions up to a newer definition without losing their progress. Each kind first
 * lets Action copy the shared values, then casts the newer record to its own kind and copies its
 * own members; if the kinds differ, only the shared values are taken.
 */
#include "game/quests/Action.h"
#include "game/quests/Accustom.h"
#include "game/quests/ButtonAction.h"
#include "game/quests/CallPet.h"
#include "game/quests/Destruction.h"
#include "game/quests/Get.h"
#include "game/quests/Implement.h"
#include "game/quests/Resurrect.h"
#include "game/quests/Spend.h"
#include "game/quests/Time.h"
#include "game/quests/Use.h"

namespace Veldrin::Incendent {

void Action::UpdateVersion(const Action& newer) {
    // Coordinates are replaced only when the newer record has some, while Weight below is copied
    // even when absent, which clears the old one.
    if (newer.Coords) {
        Coords = newer.Coords;
    }
    // Progress is kept: 3 done of 5 becomes 3 of 8 when the newer amount is 8.
    Amount = newer.Amount;
    Weight = newer.Weight;
}

void Time::UpdateVersion(const Action& newer) {
    Action::UpdateVersion(newer);
    // A pointer cast gives null on a different kind instead of throwing.
    const auto* same = dynamic_cast<const Time*>(&newer);
    if (!same) {
        return;
    }
    Accumulate = same->Accumulate;
}

void Get::UpdateVersion(const Action& newer) {
    Action::UpdateVersion(newer);
    const auto* same = dynamic_cast<const Get*>(&newer);
    if (!same) {
        return;
    }
    Accumulate = same->Accumulate;
    TakeAway = same->TakeAway;
    // A list absent from the newer record clears this one.
    Whats = same->Whats;
    Froms = same->Froms;
    Withs = same->Withs;
}

void Use::UpdateVersion(const Action& newer) {
    Action::UpdateVersion(newer);
    const auto* same = dynamic_cast<const Use*>(&newer);
    if (!same) {
        return;
    }
    Whats = same->Whats;
    Froms = same->Froms;
}

void Destruction::UpdateVersion(const Action& newer) {
    Action::UpdateVersion(newer);
    const auto* same = dynamic_cast<const Destruction*>(&newer);
    if (!same) {
        return;
    }
    Whats = same->Whats;
}

void Accustom::UpdateVersion(const Action& newer) {
    Action::UpdateVersion(newer);
    const auto* same = dynamic_cast<const Accustom*>(&newer);
    if (!same) {
        return;
    }
    TakeAway = same->TakeAway;
    Whats = same->Whats;
}

void CallPet::UpdateVersion(const Action& newer) {
    Action::UpdateVersion(newer);
    const auto* same = dynamic_cast<const CallPet*>(&newer);
    if (!same) {
        return;
    }
    Whats = same->Whats;
}

void Resurrect::UpdateVersion(const Action& newer) {
    Action::UpdateVersion(newer);
    const auto* same = dynamic_cast<const Resurrect*>(&newer);
    if (!same) {
        return;
    }
    TakeAway = same->TakeAway;
    Whats = same->Whats;
}

void Spend::UpdateVersion(const Action& newer) {
    Action::UpdateVersion(newer);
    const auto* same = dynamic_cast<const Spend*>(&newer);
    if (!same) {
        return;
    }
    Whats = same->Whats;
    Froms = same->Froms;
}

void Implement::UpdateVersion(const Action& newer) {
    Action::UpdateVersion(newer);
    const auto* same = dynamic_cast<const Implement*>(&newer);
    if (!same) {
        return;
    }
    // The lists hold shared pointers, so both records refer to the same entities afterwards.
    Whats = same->Whats;
    Withs = same->Withs;
}

}  // namespace Veldrin::Incendent
