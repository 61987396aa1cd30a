#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/economy/Offer.h"
#include "game/economy/ShopTemplateActionsItems.h"
#include "game/economy/ShopTemplateActionsMoney.h"
#include "game/economy/ShopTemplateActionsPet.h"

namespace Veldrin::Interface::Game::Offer {

// What the store grant of the shop asks of the offers. The offer scheduler replaces this in place;
// until it lands there is no offer, so a store purchase is always a catalogue entry or nothing.
class OfferChecker {
public:
    struct Lines {
        std::vector<ShopTemplateActionsItems> items;
        std::vector<ShopTemplateActionsMoney> moneys;
        std::vector<ShopTemplateActionsPet> pets;
    };

    static OfferChecker& Instance();

    // The running offer of that name; none.
    std::shared_ptr<Offer> GetOffer(const std::string& name) const;
    // The lines of the offer's card for that interval; none.
    Lines CheckCard(const Offer& offer, int interval) const;
    // Whether the offer pays through a card (else through its valuable rewards); no offer does yet.
    bool HasCard(const Offer& offer) const;
    // The offer's valuable reward lines; none.
    Lines ValuableRewards(const Offer& offer) const;
};

}  // namespace Veldrin::Interface::Game::Offer
