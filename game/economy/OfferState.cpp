/*
 * Moves the player's offers between the saved record and the lists the scheduler works on.
 * LoadOffers fills the lists, stamps the first launch if it can, and merges newer definitions by
 * first adding and then updating. SaveAllOffers packs the lists into a new record and hands it to
 * the registry inside a save generation; if that does not commit, the lists are loaded again, so
 * that memory does not run ahead of the disk. Saving and stamping do nothing until a load has run.
 */
#include "game/economy/OfferState.h"

#include "engine/core/Log.h"
#include "game/core/MyNetworkTime.h"
#include "game/core/ParseObjects.h"
#include "game/economy/CurrentUserOffers.h"
#include "game/economy/OffersCollections.h"
#include "game/persistence/SaveGeneration.h"

namespace Veldrin::Interface::Game::Offer {

namespace {

template <class T>
std::vector<std::shared_ptr<T>> listOf(const std::optional<std::vector<std::shared_ptr<T>>>& saved) {
    return saved ? *saved : std::vector<std::shared_ptr<T>>();
}

// The first entry of the name wins, which matters where the cache holds two of them: an update
// then reaches the older one.
template <class List>
auto firstNamed(const List& list, const std::string& name) -> std::remove_cvref_t<decltype(*list.begin())> {
    for (const auto& entry : list) {
        if (entry->Name == name) {
            return entry;
        }
    }
    return nullptr;
}

// 1900-01-01 is what the network clock reads without an answer: never a real first launch.
bool unknownTime(const plat::DateTime& time) {
    return time == plat::DateTime::minValue() || time == plat::DateTime(1900, 1, 1);
}

}  // namespace

OfferState::OfferState() : alive_(std::make_shared<bool>(true)) {}

OfferState::~OfferState() = default;

void OfferState::LoadOffers() {
    const std::shared_ptr<CurrentUserOffers> record = ParseObjects::instance().CurrentUserOffers();
    BuyedOffers = std::make_shared<eng::ReactiveCollection<std::shared_ptr<Offer>>>();
    for (const std::shared_ptr<Offer>& offer : listOf(record->BuyedOffers)) {
        BuyedOffers->Add(offer);
    }
    // The vectors are copied, but the offers in them are shared with the record: a change to an
    // offer shows in both, while adding or removing one here leaves the record's list alone.
    LookedOffers = listOf(record->LookedOffers);
    ActiveAutoOffers = listOf(record->ActiveAutoOffers);
    CurrentTimedOffers = listOf(record->CurrentTimedOffers);
    CurrentSubscriptions = listOf(record->CurrentSubscriptions);
    CachedTimedOffers = listOf(record->CachedTimedOffers);
    CachedAutoOfferLists = listOf(record->CachedAutoOfferLists);
    CachedSubscriptions = listOf(record->CachedSubscriptions);
    ExpiredOffers = listOf(record->ExpiredOffers);
    FirstTimeLaunch = record->FirstLaunch;
    loadedVersion_ = record->Version;
    // Set before the stamp below, which does nothing on a state that is not loaded.
    loaded_ = true;
    if (StampFirstLaunch()) {
        // A second load before the next save keeps this first launch.
        record->FirstLaunch = FirstTimeLaunch;
    }
    const std::shared_ptr<OffersCollections> offers = ParseObjects::instance().Offers();
    if (offers && CurrentUserOffers::CheckVersion(*record, *offers)) {
        AddNewOffersToCache();
        UpdateOffersInCache();
    }
}

void OfferState::AddNewOffersToCache() {
    const std::shared_ptr<OffersCollections> offers = ParseObjects::instance().Offers();
    if (!offers) {
        return;
    }
    for (const auto& definition : offers->CommonDateOffers) {
        if (!firstNamed(CurrentTimedOffers, definition->Name)) {
            CachedTimedOffers.push_back(definition->Copy());
        }
    }
    for (const auto& definition : offers->Subscriptions) {
        if (!firstNamed(CurrentSubscriptions, definition->Name)) {
            CachedSubscriptions.push_back(definition->Copy());
        }
    }
    for (const auto& definition : offers->AutoOfferLists) {
        if (!firstNamed(CachedAutoOfferLists, definition->Name)) {
            CachedAutoOfferLists.push_back(definition->Copy());
        }
    }
    // Lists cached before this merge may lack offers that their definition has gained; they get
    // just those, and the offers they hold keep their state.
    for (const auto& cached : CachedAutoOfferLists) {
        if (const auto definition = offers->Item(cached->Name)) {
            for (const auto& offer : definition->IndividualAutoOffers) {
                if (!cached->Find(offer->Name)) {
                    cached->IndividualAutoOffers.push_back(offer->Copy());
                }
            }
        }
    }
}

void OfferState::UpdateOffersInCache() {
    const std::shared_ptr<OffersCollections> offers = ParseObjects::instance().Offers();
    if (!offers) {
        return;
    }
    for (const auto& definition : offers->CommonDateOffers) {
        if (const auto cached = firstNamed(CachedTimedOffers, definition->Name)) {
            cached->UpdateOfferVersion(*definition);
        }
    }
    for (const auto& cached : CachedAutoOfferLists) {
        if (const auto definition = offers->Item(cached->Name)) {
            for (const auto& offer : definition->IndividualAutoOffers) {
                if (const auto stored = cached->Find(offer->Name)) {
                    stored->UpdateOfferVersion(*offer);
                }
            }
        }
    }
    // Running offers come last, since they are updated from the cached ones that the loops above
    // have just refreshed.
    for (const auto& running : CurrentTimedOffers) {
        if (const auto cached = firstNamed(CachedTimedOffers, running->Name)) {
            running->UpdateOfferVersion(*cached);
        }
    }
    for (const auto& running : ActiveAutoOffers) {
        for (const auto& list : CachedAutoOfferLists) {
            if (const auto cached = list->Find(running->Name)) {
                running->UpdateOfferVersion(*cached);
                break;
            }
        }
    }
}

void OfferState::SaveAllOffers() {
    // Before the first load BuyedOffers is null and the lists are empty, so a save would have
    // nothing true to write.
    if (!loaded_) {
        return;
    }
    auto record = std::make_shared<CurrentUserOffers>();
    const std::shared_ptr<OffersCollections> offers = ParseObjects::instance().Offers();
    // With a record of version 3 and definitions of version 5, the load merges and the save writes
    // 5, so the next load skips the merge. Without definitions 3 is written back, and the merge is
    // still due when they arrive.
    record->Version = offers ? offers->Version : loadedVersion_;
    record->FirstLaunch = FirstTimeLaunch;
    record->BuyedOffers = BuyedOffers->items();
    record->LookedOffers = LookedOffers;
    record->ActiveAutoOffers = ActiveAutoOffers;
    record->CurrentTimedOffers = CurrentTimedOffers;
    record->CurrentSubscriptions = CurrentSubscriptions;
    record->CachedTimedOffers = CachedTimedOffers;
    record->CachedAutoOfferLists = CachedAutoOfferLists;
    record->CachedSubscriptions = CachedSubscriptions;
    record->ExpiredOffers = ExpiredOffers;
    Veldrin::SaveGeneration generation;
    // The handler may run after this state is gone, so it holds only a weak pointer to alive_. The
    // registry is cleared in either case; the reload needs a living state.
    Veldrin::SaveGeneration::onClose([this, alive = std::weak_ptr<bool>(alive_)](bool committed) {
        if (committed) {
            return;
        }
        // The registry's record is the one that did not commit, whoever holds the lists now.
        ParseObjects::instance().ClearCurrentUserOffers();
        if (alive.lock()) {
            reloadAfterFailedSave();
        }
    });
    ParseObjects::instance().CurrentUserOffers(std::move(record));
}

bool OfferState::StampFirstLaunch() {
    if (!loaded_ || !unknownTime(FirstTimeLaunch)) {
        return false;
    }
    const MyNetworkTime& clock = MyNetworkTime::Instance();
    // Without a network answer the time stays unknown and a later call can still stamp it; once
    // stamped, the check above leaves it alone.
    if (!clock.isNetworkTime) {
        return false;
    }
    FirstTimeLaunch = clock.GetTimeUTC();
    return true;
}

// Memory follows the disk: a purchase whose save did not commit must not stay recorded (its reward
// was not queued either), nor a claim stay claimed.
void OfferState::reloadAfterFailedSave() {
    eng::Log::error("offers: the offer state's save failed; the offers are read again from the last save");
    // The close handler has already cleared the registry's record; otherwise this would fill the
    // lists from the very record that failed to commit.
    LoadOffers();
}

}  // namespace Veldrin::Interface::Game::Offer
