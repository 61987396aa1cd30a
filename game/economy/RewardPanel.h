#pragma once

#include <string>
#include <vector>

#include "game/economy/ShopTemplateActionsItems.h"
#include "game/economy/ShopTemplateActionsMoney.h"
#include "game/economy/ShopTemplateActionsPet.h"

struct ActionEntityWhereFromShop;

// The reveal-and-claim window through which gifts and purchases are granted. The window and its claim
// come with the economy; until then a call is kept, so that its callers can be followed.
class RewardPanel {
public:
    static RewardPanel& Instance();

    struct Shown {
        std::vector<ShopTemplateActionsItems> items;
        std::vector<ShopTemplateActionsMoney> moneys;
        std::vector<ShopTemplateActionsPet> pets;
        int currency = 0;
        std::string source;
    };
    // Every reveal asked for, oldest first.
    std::vector<Shown> shown;

    // Nothing when all three line lists are empty.
    void Show(const std::vector<ShopTemplateActionsItems>& items,
              const std::vector<ShopTemplateActionsMoney>& moneys,
              const std::vector<ShopTemplateActionsPet>& pets, int currency,
              const ActionEntityWhereFromShop& from);
};
