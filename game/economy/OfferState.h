#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/fx/ReactiveCollection.h"
#include "game/economy/AutoOffer.h"
#include "game/economy/IndividualOffersCollection.h"
#include "game/economy/Subscription.h"
#include "game/economy/TimedOffer.h"
#include "platform/text/DateTime.h"

namespace Veldrin::Interface::Game::Offer {

// The player's offers as the offer scheduler holds them in memory, list for list the saved record
// (CurrentUserOffers): filled from it, brought up to newer definitions, and written back. Every list
// is told apart by name only; after a load the running offers and the cached offers of one name are
// distinct objects. Main thread only.
class OfferState {
public:
    OfferState();
    ~OfferState();
    OfferState(const OfferState&) = delete;
    OfferState& operator=(const OfferState&) = delete;

    // The player's first offer check: the base of every after-start delay.
    plat::DateTime FirstTimeLaunch;
    // A new collection at every load, so that its first entries count as present, not as additions.
    // Null before the first load.
    std::shared_ptr<eng::ReactiveCollection<std::shared_ptr<Offer>>> BuyedOffers;
    std::vector<std::shared_ptr<Offer>> LookedOffers;
    std::vector<std::shared_ptr<AutoOffer>> ActiveAutoOffers;
    std::vector<std::shared_ptr<TimedOffer>> CurrentTimedOffers;
    std::vector<std::shared_ptr<Subscription>> CurrentSubscriptions;
    std::vector<std::shared_ptr<TimedOffer>> CachedTimedOffers;
    std::vector<std::shared_ptr<IndividualOffersCollection>> CachedAutoOfferLists;
    std::vector<std::shared_ptr<Subscription>> CachedSubscriptions;
    std::vector<std::shared_ptr<Offer>> ExpiredOffers;

    // Fills the lists from the registry's saved record, in its order; stamps the first launch when
    // network time is known (StampFirstLaunch); merges the definitions (AddNewOffersToCache, then
    // UpdateOffersInCache) when their version is higher than the record's.
    void LoadOffers();
    // The first half of the merge: every definition the state does not hold yet, as a copy with its
    // own state. A dated offer or subscription counts as held only while it runs, so one that is
    // cached and not running gets a second cache entry (the older one first).
    void AddNewOffersToCache();
    // The second half: the cached offers from their definitions, then the running offers from the
    // first cached offer of their name (Offer::UpdateOfferVersion). Subscriptions are not refreshed;
    // offers whose definition is gone stay as they are.
    void UpdateOffersInCache();
    // Stores a new record of the lists through the registry, with the definitions' version (the
    // loaded one while there are none). It joins the caller's open save generation, so that a
    // purchase's pending reward and the offer state commit as one; if that generation does not
    // commit, the lists are read again from what is on disk. Nothing before the first load.
    void SaveAllOffers();
    // Sets the first launch to the network time when it is not known yet and the network clock has
    // an answer; true when it did (the caller saves). Each check calls it: a first start without
    // network time must not make every after-start delay count as passed.
    bool StampFirstLaunch();

    bool IsLoaded() const { return loaded_; }

private:
    void reloadAfterFailedSave();

    bool loaded_ = false;
    int loadedVersion_ = 0;
    // Tells a save's close handler whether this state still exists.
    std::shared_ptr<bool> alive_;
};

}  // namespace Veldrin::Interface::Game::Offer
