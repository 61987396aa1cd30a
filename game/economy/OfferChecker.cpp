#include "game/economy/OfferChecker.h"

namespace Veldrin::Interface::Game::Offer {

OfferChecker& OfferChecker::Instance() {
    static OfferChecker checker;
    return checker;
}

std::shared_ptr<Offer> OfferChecker::GetOffer(const std::string&) const {
    return nullptr;
}

OfferChecker::Lines OfferChecker::CheckCard(const Offer&, int) const {
    return {};
}

bool OfferChecker::HasCard(const Offer&) const {
    return false;
}

OfferChecker::Lines OfferChecker::ValuableRewards(const Offer&) const {
    return {};
}

}  // namespace Veldrin::Interface::Game::Offer
