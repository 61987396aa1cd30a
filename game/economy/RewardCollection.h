#pragma once

#include <memory>
#include <vector>

#include "game/economy/ShopTemplateActionsItems.h"
#include "game/economy/ShopTemplateActionsMoney.h"
#include "game/economy/ShopTemplateActionsPet.h"
#include "platform/xml/XmlSerializer.h"

namespace Veldrin::Interface::Game::Offer {

// One reward set of an offer. Lines are held, not copied, so that a grant and the reward panel see
// the very lines of the offer.
struct RewardCollection {
    std::vector<std::shared_ptr<ShopTemplateActionsItems>> Items;
    std::vector<std::shared_ptr<ShopTemplateActionsMoney>> Money;
    std::vector<std::shared_ptr<ShopTemplateActionsPet>> Pet;

    static constexpr const char* xmlType = "valuable";
    static void xml(plat::XmlMap<RewardCollection>& m) {
        m.flatList("add_item", &RewardCollection::Items)
            .flatList("add_money", &RewardCollection::Money)
            .flatList("add_pet", &RewardCollection::Pet);
    }

    bool empty() const { return Items.empty() && Money.empty() && Pet.empty(); }
};

}  // namespace Veldrin::Interface::Game::Offer
