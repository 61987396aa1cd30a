/*
 * Maps an offer to XML and keeps a player's stored offer in step with its definition. The records
 * sit behind shared pointers, so a plain copy shares them; OwnState then gives the copy its own
 * limits, times and card. That is what lets UpdateOfferVersion write limits and times in place
 * without changing the definition.
 */
#include "game/economy/Offer.h"

namespace Veldrin::Interface::Game::Offer {

// A pure virtual destructor still needs a body, because the destructors of derived classes call
// it.
Offer::~Offer() = default;

void Offer::xml(plat::XmlMap<Offer>& m) {
    m.element("interface", &Offer::InterfaceParams)
        .attribute("name", &Offer::Name)
        .attribute("one_buy", &Offer::OneBuy)
        .attribute("one_vision", &Offer::OneVision)
        .attribute("weight", &Offer::Weight)
        .attribute("cost_old", &Offer::OldCost)
        .attribute("active_now", &Offer::ActiveNow)
        .attribute("currency", &Offer::Currency)
        .attribute("cost", &Offer::Cost)
        .attribute("sort", &Offer::Sort)
        .element("period", &Offer::AdsProperty)
        .element("valuable", &Offer::ValuableRewards)
        .element("simple", &Offer::SimpleRewards)
        .element("times", &Offer::TimeParams)
        .element("card", &Offer::Card);
}

void Offer::UpdateOfferVersion(const Offer& newer) {
    if (newer.InterfaceParams) {
        InterfaceParams = newer.InterfaceParams;
    }
    if (newer.Card) {
        // A copy is needed because the stored claims are written into it next; sharing the pointer
        // would put one player's claims into the definition. With no card stored, the copy keeps
        // the start and claims it came with.
        auto card = std::make_shared<::Veldrin::Interface::Game::Offer::Card>(*newer.Card);
        if (Card) {
            card->CardStart = Card->CardStart;
            card->ClaimedIntervals = Card->ClaimedIntervals;
        }
        Card = std::move(card);
    }
    Weight = newer.Weight;
    OldCost = newer.OldCost;
    Currency = newer.Currency;
    Cost = newer.Cost;
    Sort = newer.Sort;
    if (newer.AdsProperty) {
        if (!AdsProperty) {
            // A fresh allowance is the definition's, full.
            AdsProperty =
                std::make_shared<::Veldrin::Interface::Game::Offer::AdsProperty>(*newer.AdsProperty);
            AdsProperty->CurrentCount = newer.AdsProperty->Count;
        }
        // CurrentCount is left out on purpose of keeping state: a stored 1 of 3 becomes 1 of 5
        // when the definition's Count rises to 5.
        AdsProperty->Count = newer.AdsProperty->Count;
        AdsProperty->Delay = newer.AdsProperty->Delay;
        AdsProperty->Period = newer.AdsProperty->Period;
    }
    if (newer.ValuableRewards) {
        ValuableRewards = newer.ValuableRewards;
    }
    if (newer.SimpleRewards) {
        SimpleRewards = newer.SimpleRewards;
    }
    if (newer.TimeParams) {
        // ActualStartTime is taken over only when no times were stored; an existing one survives
        // the update.
        if (!TimeParams) {
            TimeParams = std::make_shared<OfferTimeParams>();
            TimeParams->ActualStartTime = newer.TimeParams->ActualStartTime;
        }
        TimeParams->AfterStart = newer.TimeParams->AfterStart;
        TimeParams->EndTime = newer.TimeParams->EndTime;
        TimeParams->StartTime = newer.TimeParams->StartTime;
        TimeParams->Duration = newer.TimeParams->Duration;
    }
}

void Offer::OwnState() {
    // Replaces each shared record with a copy, so the offer this one was copied from keeps its
    // own. Null records stay null.
    if (AdsProperty) {
        AdsProperty = std::make_shared<::Veldrin::Interface::Game::Offer::AdsProperty>(*AdsProperty);
    }
    if (TimeParams) {
        TimeParams = std::make_shared<OfferTimeParams>(*TimeParams);
    }
    if (Card) {
        Card = std::make_shared<::Veldrin::Interface::Game::Offer::Card>(*Card);
    }
}

// `stored` is a reference to the pointer because a missing record is created in place. Only then
// are the name and current time taken; later updates change just the two bounds.
void Offer::UpdateChain(std::shared_ptr<ChainParams>& stored, const std::shared_ptr<ChainParams>& newer) {
    if (!newer) {
        return;
    }
    if (!stored) {
        stored = std::make_shared<ChainParams>();
        stored->ChainName = newer->ChainName;
        stored->CurrentChainTime = newer->CurrentChainTime;
    }
    stored->TimeMax = newer->TimeMax;
    stored->TimeMin = newer->TimeMin;
}

}  // namespace Veldrin::Interface::Game::Offer
