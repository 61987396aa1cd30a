#pragma once

#include <memory>
#include <optional>
#include <string>

#include "game/core/Currency.h"
#include "game/economy/AdsProperty.h"
#include "game/economy/Card.h"
#include "game/economy/ChainParams.h"
#include "game/economy/InterfaceParams.h"
#include "game/economy/OfferTimeParams.h"
#include "game/economy/RewardCollection.h"
#include "platform/xml/XmlSerializer.h"

namespace Veldrin::Interface::Game::Offer {

// A package of goods the offer window presents for a while; the base of the three kinds (TimedOffer,
// AutoOffer, Subscription) and never an offer of its own. The same record is the definition in
// "data/offer" and, in the player's offer state, a copy of it with its running state. Offers are told
// apart by Name alone, everywhere; a real-money offer's Name is its store product id.
class Offer {
public:
    virtual ~Offer() = 0;

    std::shared_ptr<::Veldrin::Interface::Game::Offer::InterfaceParams> InterfaceParams;
    std::string Name;
    // Once bought, not offered again.
    bool OneBuy = false;
    // Once expired, not offered again.
    bool OneVision = false;
    // Relative weight in its auto-offer list's draw.
    float Weight = 0;
    // Former price shown beside the price.
    float OldCost = 0;
    // State: running now.
    bool ActiveNow = false;
    ::Currency Currency = ::Currency::GOLD;
    // For wallet currencies 0 shows a claim button instead of a price.
    float Cost = 0;
    // Presentation order: offers with a value first, lower first.
    std::optional<int> Sort;
    std::shared_ptr<::Veldrin::Interface::Game::Offer::AdsProperty> AdsProperty;
    // What a store purchase of an offer without card grants.
    std::shared_ptr<RewardCollection> ValuableRewards;
    // What a wallet or video purchase grants by weighted pick, when it has any line.
    std::shared_ptr<RewardCollection> SimpleRewards;
    std::shared_ptr<OfferTimeParams> TimeParams;
    std::shared_ptr<::Veldrin::Interface::Game::Offer::Card> Card;

    static constexpr const char* xmlType = "Offer";
    static void xml(plat::XmlMap<Offer>& m);

    // Brings a stored offer up to a newer definition of the same name: the definition's values,
    // the player's state kept. The window's presentation and the reward sets become the
    // definition's own records (shared); the card is the definition's with the stored purchase time
    // and claims, so a version bump never pays an interval twice; the ads limits and the times take
    // the definition's limits and keep their state. Name, OneBuy, OneVision and ActiveNow stay. A
    // record the definition lacks is kept as stored: a bought offer never loses what it holds.
    void UpdateOfferVersion(const Offer& newer);

protected:
    Offer() = default;
    Offer(const Offer&) = default;
    Offer& operator=(const Offer&) = default;

    // A copy whose records that hold the player's state (ads limits, times, card, chain) are its
    // own; the definition's records (presentation, reward sets) stay shared with the original.
    template <class T>
    static std::shared_ptr<T> CopyOf(const T& offer) {
        auto copy = std::make_shared<T>(offer);
        copy->OwnState();
        if constexpr (requires(T & t) { t.ChainParams; }) {
            if (copy->ChainParams) {
                copy->ChainParams = std::make_shared<ChainParams>(*copy->ChainParams);
            }
        }
        return copy;
    }
    void OwnState();
    // The chain step of the dated offers' and subscriptions' version update.
    static void UpdateChain(std::shared_ptr<ChainParams>& stored, const std::shared_ptr<ChainParams>& newer);
};

}  // namespace Veldrin::Interface::Game::Offer
