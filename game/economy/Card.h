#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "game/economy/ShopTemplateActionsItems.h"
#include "game/economy/ShopTemplateActionsMoney.h"
#include "game/economy/ShopTemplateActionsPet.h"
#include "platform/text/DateTime.h"
#include "platform/xml/XmlSerializer.h"

namespace Veldrin::Interface::Game::Offer {

// The interval pay-outs of a card or subscription offer: each line pays at the interval its
// IntervalNumber names; interval 0 is the purchase itself, interval n covers the time up to
// n x IntervalDuration seconds after the card's start.
struct Card {
    float IntervalDuration = 0;
    // With a value: the card lasts this many intervals from CardStart; absent: intervals count from
    // the offer's StartTime and run as long as the offer.
    std::optional<int> Quantity;
    // State: network time of the purchase.
    plat::DateTime CardStart;
    // State: the interval numbers paid, in claim order; absent counts as none.
    std::optional<std::vector<int>> ClaimedIntervals;
    std::vector<std::shared_ptr<ShopTemplateActionsItems>> Items;
    std::vector<std::shared_ptr<ShopTemplateActionsMoney>> Money;
    std::vector<std::shared_ptr<ShopTemplateActionsPet>> Pet;

    static constexpr const char* xmlType = "card";
    static void xml(plat::XmlMap<Card>& m) {
        m.attribute("interval", &Card::IntervalDuration)
            .attribute("quantity", &Card::Quantity)
            .attribute("card_start", &Card::CardStart)
            .element("claimed_intervals", &Card::ClaimedIntervals)
            .flatList("add_item", &Card::Items)
            .flatList("add_money", &Card::Money)
            .flatList("add_pet", &Card::Pet);
    }
};

}  // namespace Veldrin::Interface::Game::Offer
