#pragma once

#include <string>

#include "game/economy/RouletteAwards.h"

// The running essence bonuses added to rewards. The essences arrive with the shop; until then the
// loot passes through as it is, and the sources asked for are noted.
class EssencesBonusManager {
public:
    // The loot with the running bonuses for `source` appended.
    static RouletteAwards CheckForBonus(const RouletteAwards& loot, const std::string& source);
};
