#pragma once

#include <string>
#include <vector>

#include "game/economy/EssenceSourceEnum.h"
#include "game/economy/ShopTemplate.h"

// Adds the running bonus awards of "data/essenses" to a reward before it is granted. Holds no state:
// the bonuses are read from the registry and the clock at every call, so a reward made before network
// time is known gets none. Without the document (missing or unreadable) rewards pass through as they are.
class EssencesBonusManager {
public:
    static EssencesBonusManager& Instance();

    // The amount of the trigger `name` in a reward: the first item line of that name; else the first
    // money line of the currency of that name; else 1 for a pet line of that species (any letter case);
    // else -1.
    int GetAmountOfItem(const std::vector<ShopTemplateActionsItems>& items,
                        const std::vector<ShopTemplateActionsMoney>& moneys,
                        const std::vector<ShopTemplateActionsPet>& pets, const std::string& name) const;

    // The given lines, each list followed by the bonus lines (marked Bonus) that the running bonuses
    // add for `source`. Only the given lines count as triggers, never another bonus's lines.
    ShopTemplate CheckForBonus(const std::vector<ShopTemplateActionsItems>& items,
                               const std::vector<ShopTemplateActionsMoney>& moneys,
                               const std::vector<ShopTemplateActionsPet>& pets,
                               EssenceSourceEnum source) const;
};
