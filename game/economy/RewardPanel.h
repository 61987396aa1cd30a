#pragma once

#include <string>
#include <vector>

#include "game/economy/ShopTemplateActionsItems.h"
#include "game/economy/ShopTemplateActionsMoney.h"
#include "game/economy/ShopTemplateActionsPet.h"

namespace Veldrin::Incendent {
class ActionEntityWhereFrom;
}

// The reveal-and-claim window through which gifts and purchases are granted. The window comes with the
// economy; until then a call is kept, so that its callers can be followed, and the bundle is paid at
// once: money into the wallet, items into the bag, pets tamed.
class RewardPanel {
public:
    static RewardPanel& Instance();

    struct Shown {
        std::vector<ShopTemplateActionsItems> items;
        std::vector<ShopTemplateActionsMoney> moneys;
        std::vector<ShopTemplateActionsPet> pets;
        int currency = 0;
        std::string source;  // the source's kind ("shop", "incendent", ...)
        std::string sourceName;
    };
    // Every reveal asked for, oldest first.
    std::vector<Shown> shown;

    // Nothing when all three line lists are empty. Pays inside the caller's open save generation, which
    // must then save the player's things with the reward's cause; outside one, the reward commits alone.
    void Show(const std::vector<ShopTemplateActionsItems>& items,
              const std::vector<ShopTemplateActionsMoney>& moneys,
              const std::vector<ShopTemplateActionsPet>& pets, int currency,
              const Veldrin::Incendent::ActionEntityWhereFrom& from);
};
