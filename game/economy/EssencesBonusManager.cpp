#include "game/economy/EssencesBonusManager.h"

RouletteAwards EssencesBonusManager::CheckForBonus(const RouletteAwards& loot,
                                                   const std::string& /*source*/) {
    return loot;
}
