#pragma once

#include <vector>

#include "game/core/Currency.h"
#include "game/economy/RewardPanel.h"
#include "game/economy/ShopTemplateActionsItems.h"
#include "game/economy/ShopTemplateActionsMoney.h"
#include "game/economy/ShopTemplateActionsPet.h"
#include "game/quests/ActionEntityWhereFrom.h"

namespace Veldrin::Interface::Game::Shop {

// Every shop path hands what was bought to the reward panel here, inside the generation that took the
// price (or recorded the receipt), so the reward and its cause commit together.
inline void ShowReward(const std::vector<ShopTemplateActionsItems>& items,
                       const std::vector<ShopTemplateActionsMoney>& moneys,
                       const std::vector<ShopTemplateActionsPet>& pets, Currency currency,
                       const Veldrin::Incendent::ActionEntityWhereFrom& from) {
    RewardPanel::Show(items, moneys, pets, currency, from);
}

}  // namespace Veldrin::Interface::Game::Shop
