#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/economy/AutoOffer.h"
#include "platform/text/DateTime.h"
#include "platform/xml/XmlSerializer.h"

namespace Veldrin::Interface::Game::Offer {

// A named auto-offer list: one of its offers runs at a time, drawn by weight, with a down time of
// DownTimeMin (or a draw up to DownTimeMax) seconds between two draws.
struct IndividualOffersCollection {
    std::vector<std::shared_ptr<AutoOffer>> IndividualAutoOffers;
    float DownTimeMax = 0;
    float DownTimeMin = 0;
    // State: the list may draw again from this time.
    plat::DateTime NextStart;
    std::string Name;

    static constexpr const char* xmlType = "auto_offer_list";
    static void xml(plat::XmlMap<IndividualOffersCollection>& m) {
        m.flatList("Offer", &IndividualOffersCollection::IndividualAutoOffers)
            .attribute("Down_time_max", &IndividualOffersCollection::DownTimeMax)
            .attribute("Down_time_min", &IndividualOffersCollection::DownTimeMin)
            .attribute("next_start", &IndividualOffersCollection::NextStart)
            .attribute("Name", &IndividualOffersCollection::Name);
    }

    // The first offer of that name; null when none.
    std::shared_ptr<AutoOffer> Find(const std::string& name) const {
        for (const std::shared_ptr<AutoOffer>& offer : IndividualAutoOffers) {
            if (offer && offer->Name == name) {
                return offer;
            }
        }
        return nullptr;
    }

    // A copy holding copies of its offers, each with its own state.
    std::shared_ptr<IndividualOffersCollection> Copy() const {
        auto copy = std::make_shared<IndividualOffersCollection>(*this);
        for (std::shared_ptr<AutoOffer>& offer : copy->IndividualAutoOffers) {
            offer = offer->Copy();
        }
        return copy;
    }
};

// Lists are the same list when both exist and their names are equal.
struct IndividualOffersCollectionComparer {
    bool operator()(const std::shared_ptr<IndividualOffersCollection>& a,
                    const std::shared_ptr<IndividualOffersCollection>& b) const {
        return a && b && a->Name == b->Name;
    }
    std::size_t operator()(const std::shared_ptr<IndividualOffersCollection>& list) const {
        return list ? std::hash<std::string>{}(list->Name) : 0;
    }
};

}  // namespace Veldrin::Interface::Game::Offer
