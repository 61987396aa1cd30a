#pragma once

#include <memory>

#include "game/economy/Offer.h"

namespace Veldrin::Interface::Game::Offer {

// A dated offer: runs inside its date window after a delay since the first launch, or, when its
// chain names another offer, a while after that one was bought.
class TimedOffer : public Offer {
public:
    std::shared_ptr<::Veldrin::Interface::Game::Offer::ChainParams> ChainParams;

    TimedOffer() = default;
    TimedOffer(const TimedOffer&) = default;
    TimedOffer& operator=(const TimedOffer&) = default;

    static constexpr const char* xmlType = "timed";
    static void xml(plat::XmlMap<TimedOffer>& m) {
        m.base<Offer>();
        m.element("chains", &TimedOffer::ChainParams);
    }

    // Offer's update, then the chain's: a stored chain keeps its name and time and takes the new
    // delays; a stored offer without one takes the definition's.
    void UpdateOfferVersion(const TimedOffer& newer) {
        Offer::UpdateOfferVersion(newer);
        UpdateChain(ChainParams, newer.ChainParams);
    }
    // A copy with its own state (see Offer::CopyOf).
    std::shared_ptr<TimedOffer> Copy() const { return CopyOf(*this); }
};

}  // namespace Veldrin::Interface::Game::Offer
