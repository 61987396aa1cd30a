#pragma once

#include <memory>

#include "game/economy/Offer.h"

namespace Veldrin::Interface::Game::Offer {

// A real-money offer that pays out per interval of its card and, once shown, stays.
class Subscription : public Offer {
public:
    std::shared_ptr<::Veldrin::Interface::Game::Offer::ChainParams> ChainParams;

    Subscription() = default;
    Subscription(const Subscription&) = default;
    Subscription& operator=(const Subscription&) = default;

    static constexpr const char* xmlType = "subscription";
    static void xml(plat::XmlMap<Subscription>& m) {
        m.base<Offer>();
        m.element("chains", &Subscription::ChainParams);
    }

    // As a dated offer's.
    void UpdateOfferVersion(const Subscription& newer) {
        Offer::UpdateOfferVersion(newer);
        UpdateChain(ChainParams, newer.ChainParams);
    }
    std::shared_ptr<Subscription> Copy() const { return CopyOf(*this); }
};

}  // namespace Veldrin::Interface::Game::Offer
