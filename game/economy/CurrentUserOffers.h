#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/economy/AutoOffer.h"
#include "game/economy/IndividualOffersCollection.h"
#include "game/economy/Subscription.h"
#include "game/economy/TimedOffer.h"
#include "platform/text/DateTime.h"
#include "platform/xml/XmlSerializer.h"

namespace Veldrin::Interface::Game::Offer {

class OffersCollections;

// The player's offer state, data{P}/currentOffers.xml, plain and per world type (not per save slot):
// whole offer records, each a copy of its definition with its running state, and the lists that say
// which offers were bought, looked at, are running or have expired. A list absent from the file is
// absent here; the registry gives every list but ExpiredOffers an empty one.
class CurrentUserOffers {
public:
    // The definitions' Version at the last save.
    int Version = 0;
    // Network time of the player's first offer check; the earliest date until it is known.
    plat::DateTime FirstLaunch;
    // Plain offers of any kind, by their xsi:type ("timed", "auto", "subscription").
    std::optional<std::vector<std::shared_ptr<Offer>>> BuyedOffers;
    std::optional<std::vector<std::shared_ptr<Offer>>> LookedOffers;
    std::optional<std::vector<std::shared_ptr<AutoOffer>>> ActiveAutoOffers;
    std::optional<std::vector<std::shared_ptr<TimedOffer>>> CurrentTimedOffers;
    std::optional<std::vector<std::shared_ptr<Subscription>>> CurrentSubscriptions;
    std::optional<std::vector<std::shared_ptr<TimedOffer>>> CachedTimedOffers;
    std::optional<std::vector<std::shared_ptr<IndividualOffersCollection>>> CachedAutoOfferLists;
    std::optional<std::vector<std::shared_ptr<Subscription>>> CachedSubscriptions;
    std::optional<std::vector<std::shared_ptr<Offer>>> ExpiredOffers;

    static constexpr const char* xmlType = "current_user_offers";
    static void xml(plat::XmlMap<CurrentUserOffers>& m);

    // data{P}/currentOffers of the running world type.
    static std::string Path();
    // The stored state: the current file, else its Old copy, else a new empty state written to the
    // current file. A file that is not a state (another root, malformed) is set aside with a line
    // naming it, and the next copy is tried. A state whose offers do not all read keeps the ones that
    // do: each damaged entry is named with its line and left out, the file is set aside and the rest
    // is saved as the current state. Null only when not even the empty state can be written.
    static std::shared_ptr<CurrentUserOffers> LoadFromPersistentData();
    // Writes the state as the current file, inside the caller's open save generation when there is
    // one, else in a generation of its own.
    static void SaveCurrentUserOffers(const CurrentUserOffers& state);
    // Writes the empty state straight to `path`: version 0, the earliest first launch, empty bought,
    // looked, running-auto and expired lists, no other list.
    static void NewTestCollections(const std::filesystem::path& path);
    // Whether the definitions are newer than the state: only then are they merged into it.
    static bool CheckVersion(const CurrentUserOffers& state, const OffersCollections& offers);
    // Removes both world types' current and Old files.
    static void DeleteCurrentOffers();
    // The offer kinds by their xsi:type names; before any read or write of a state.
    static void RegisterKinds();

    // The first offer of that name among the cached dated offers, the cached subscriptions, then the
    // offers of each cached auto-offer list; null when none.
    std::shared_ptr<Offer> GetOffer(const std::string& name) const;
    // What the registry does after a load: an empty list for each absent one but ExpiredOffers, and
    // no null entries (an entry written as nil).
    void CompleteLists();
};

}  // namespace Veldrin::Interface::Game::Offer
