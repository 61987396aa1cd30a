#pragma once

#include <memory>

#include "game/economy/Offer.h"

namespace Veldrin::Interface::Game::Offer {

// A member of an auto-offer list, drawn by weight when its list's down time is over.
class AutoOffer : public Offer {
public:
    AutoOffer() = default;
    AutoOffer(const AutoOffer&) = default;
    AutoOffer& operator=(const AutoOffer&) = default;

    static constexpr const char* xmlType = "auto";
    static void xml(plat::XmlMap<AutoOffer>& m) { m.base<Offer>(); }

    std::shared_ptr<AutoOffer> Copy() const { return CopyOf(*this); }
};

}  // namespace Veldrin::Interface::Game::Offer
