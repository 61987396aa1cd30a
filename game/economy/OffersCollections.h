#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/economy/IndividualOffersCollection.h"
#include "game/economy/Subscription.h"
#include "game/economy/TimedOffer.h"

namespace Veldrin::Interface::Game::Offer {

// The offer definitions, "data/offer" (root offer_collections): the auto-offer lists, the dated
// offers and the subscriptions, each in document order. A list the document lacks is empty. Offer
// names are unique across all lists; the player's state follows the definitions only when their
// Version rises.
class OffersCollections {
public:
    static constexpr const char* kRoot = "offer_collections";

    int Version = 0;
    // Auto offers may run once the first launch is this many seconds ago.
    float AfterStart = 0;
    std::vector<std::shared_ptr<IndividualOffersCollection>> AutoOfferLists;
    std::vector<std::shared_ptr<TimedOffer>> CommonDateOffers;
    std::vector<std::shared_ptr<Subscription>> Subscriptions;

    // Null, with data errors logged, when the document is missing, malformed or has another root. A
    // damaged offer or list is reported with its file and line and left out; so is an offer without
    // a name, with a name taken before, with a negative price or granting what the game does not know.
    static std::shared_ptr<OffersCollections> LoadFromTextAsset(const std::string& path);
    static std::shared_ptr<OffersCollections> LoadFromText(std::string_view text, const std::string& source,
                                                           std::vector<std::string>& errors);

    // The first auto-offer list of that name; null when none.
    std::shared_ptr<IndividualOffersCollection> Item(const std::string& name) const;
    // The store products among the offers: every real-money dated or auto offer and every
    // subscription, by name, in document order.
    std::vector<std::string> StoreProducts() const;
};

}  // namespace Veldrin::Interface::Game::Offer
