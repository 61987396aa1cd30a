#pragma once

#include <memory>
#include <vector>

#include "game/core/Currency.h"

class ShopTemplate;
struct ShopTemplateActionsItems;
struct ShopTemplateActionsMoney;
struct ShopTemplateActionsPet;

namespace Veldrin::Incendent {
class ActionEntityWhereFrom;
}

// The one place where reward lines become the player's: money into the wallet, items into the bag
// (what does not fit falls beside the player), pets into the tamed collection. Every grant of the
// game reaches it through the reward panel's claim, whose generation also saves the player.
class BuyHelper {
public:
    BuyHelper() = delete;

    // Money, then items, then pets; a null list is skipped. A money or item line of 0 or less is left
    // out with a warning (it would take money or items). The items are reported as coming from `from`
    // (the shop when there is none). The currency travels with the bundle; no rule depends on it.
    static void Buy(const std::vector<std::shared_ptr<ShopTemplateActionsItems>>* items,
                    const std::vector<std::shared_ptr<ShopTemplateActionsMoney>>* moneys,
                    const std::vector<std::shared_ptr<ShopTemplateActionsPet>>* pets, Currency currency,
                    const Veldrin::Incendent::ActionEntityWhereFrom* from);
    // A catalogue entry's lines, from the shop. Nothing in the game calls it: grants go through the
    // reward panel.
    static void Buy(const ShopTemplate& entry);
};
