/*
 * Loads, repairs, saves and searches the player's offer state. A load tries a repair first:
 * entries are read one by one as their list's kind, those that fail are cut from the XML tree, and
 * the remainder becomes the state. A file that needs no repair, or is past it, goes to the
 * ordinary load with its Old copy and empty default. Lookups accept absent lists and null entries,
 * whereas CompleteLists gives callers lists that need no such tests, apart from the expired
 * offers.
 */
#include "game/economy/CurrentUserOffers.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/core/Log.h"
#include "game/core/QualityManager.h"
#include "game/economy/OffersCollections.h"
#include "game/persistence/LoadSaveHelper.h"
#include "game/persistence/SaveGeneration.h"
#include "game/quests/QuestFile.h"

namespace Veldrin::Interface::Game::Offer {

namespace {

using Veldrin::Encipher;
using Veldrin::LoadSaveHelper;

// The four emplaced lists are written as empty elements, while the other five stay without a
// value. Both the ordinary load and NewTestCollections take their default from here.
std::string emptyText() {
    CurrentUserOffers::RegisterKinds();
    CurrentUserOffers empty;
    empty.BuyedOffers.emplace();
    empty.LookedOffers.emplace();
    empty.ActiveAutoOffers.emplace();
    empty.ExpiredOffers.emplace();
    return plat::XmlSerializer::write(empty, CurrentUserOffers::xmlType);
}

template <class T>
bool reads(const pugi::xml_node& node, std::string& error) {
    // A shared_ptr, as the lists themselves hold, so that the trial reads an entry in the same way
    // as the state will. The object is thrown away; success and the error text are what count.
    std::shared_ptr<T> probe;
    return plat::XmlSerializer::readNode(node, probe, error);
}

using Probe = bool (*)(const pugi::xml_node&, std::string&);

// Each list of the file with the kind of its entries.
const std::pair<const char*, Probe> kLists[] = {
    {"buyed_offers", &reads<Offer>},
    {"looked_offers", &reads<Offer>},
    {"active_auto_offers", &reads<AutoOffer>},
    {"current_offers", &reads<TimedOffer>},
    {"current_subscriptions", &reads<Subscription>},
    {"cached_timed_offers", &reads<TimedOffer>},
    {"auto_offers", &reads<IndividualOffersCollection>},
    {"cached_subscriptions", &reads<Subscription>},
    {"expired_offers", &reads<Offer>},
};

// Removes the element children of `parent` that do not read, each named in `faults`.
void prune(pugi::xml_node parent, Probe probe, std::vector<std::string>& faults) {
    // The next sibling is taken before the removal, because a removed node no longer leads to it.
    for (pugi::xml_node entry = parent.first_child(); entry;) {
        pugi::xml_node next = entry.next_sibling();
        std::string error;
        if (entry.type() == pugi::node_element && !probe(entry, error)) {
            faults.push_back(error);
            parent.remove_child(entry);
        }
        entry = next;
    }
}

// A state file that is a state but holds entries that do not read: the entries that do, with each
// one left out named. Null when the file reads whole or is no state at all (the Old copy is the
// better source then).
std::shared_ptr<CurrentUserOffers> salvage(const std::filesystem::path& file,
                                           std::vector<std::string>& faults) {
    std::error_code missing;
    const auto check = LoadSaveHelper::serializerFor<CurrentUserOffers>(CurrentUserOffers::xmlType);
    // A file that passes the check needs no repair, so null here sends the caller to the ordinary
    // load.
    if (!std::filesystem::is_regular_file(file, missing) ||
        LoadSaveHelper::CheckData(file, check, Encipher::No)) {
        return nullptr;
    }
    std::ifstream in(file, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    plat::XmlDocument doc;
    std::string error;
    if (!doc.load(text, file.filename().string(), error) ||
        std::string_view(doc.root().name()) != CurrentUserOffers::xmlType) {
        return nullptr;
    }
    pugi::xml_node root = doc.root();
    // The inner offers go first: one damaged offer would otherwise make its whole auto_offer_list
    // fail in the pass below, and the good offers beside it would be lost too.
    for (pugi::xml_node list : root.child("auto_offers").children("auto_offer_list")) {
        prune(list, &reads<AutoOffer>, faults);
    }
    for (const auto& [name, probe] : kLists) {
        prune(root.child(name), probe, faults);
    }
    auto state = std::make_shared<CurrentUserOffers>();
    if (!plat::XmlSerializer::readNode(root, *state, error)) {
        // What is left is the version and the first launch: the defaults stand in for them.
        faults.push_back(error);
        root.remove_attribute("version");
        root.remove_child("first_launch");
        // A new object, since the failed read may have filled part of the first one. Version is
        // then 0, so CheckVersion asks for a merge with definitions of version 1 or higher.
        state = std::make_shared<CurrentUserOffers>();
        if (!plat::XmlSerializer::readNode(root, *state, error)) {
            return nullptr;
        }
    }
    return state;
}

template <class T>
void dropNulls(std::optional<std::vector<std::shared_ptr<T>>>& list, bool completeAbsent = true) {
    if (!list) {
        if (completeAbsent) {
            list.emplace();
        }
        return;
    }
    std::erase(*list, nullptr);
}

template <class T>
std::shared_ptr<T> firstNamed(const std::optional<std::vector<std::shared_ptr<T>>>& list,
                              const std::string& name) {
    if (list) {
        for (const auto& offer : *list) {
            if (offer && offer->Name == name) {
                return offer;
            }
        }
    }
    return nullptr;
}

}  // namespace

// A list added here also needs a row in kLists under the same element name. Without it a damaged
// entry stays in the tree, both reads in salvage fail, and the good entries of the other lists are
// given up with it.
void CurrentUserOffers::xml(plat::XmlMap<CurrentUserOffers>& m) {
    m.attribute("version", &CurrentUserOffers::Version)
        .element("first_launch", &CurrentUserOffers::FirstLaunch)
        .element("buyed_offers", &CurrentUserOffers::BuyedOffers)
        .element("looked_offers", &CurrentUserOffers::LookedOffers)
        .element("active_auto_offers", &CurrentUserOffers::ActiveAutoOffers)
        .element("current_offers", &CurrentUserOffers::CurrentTimedOffers)
        .element("current_subscriptions", &CurrentUserOffers::CurrentSubscriptions)
        .element("cached_timed_offers", &CurrentUserOffers::CachedTimedOffers)
        .element("auto_offers", &CurrentUserOffers::CachedAutoOfferLists)
        .element("cached_subscriptions", &CurrentUserOffers::CachedSubscriptions)
        .element("expired_offers", &CurrentUserOffers::ExpiredOffers);
}

void CurrentUserOffers::RegisterKinds() {
    plat::XmlPolymorphic<Offer>::add<TimedOffer>(TimedOffer::xmlType);
    plat::XmlPolymorphic<Offer>::add<AutoOffer>(AutoOffer::xmlType);
    plat::XmlPolymorphic<Offer>::add<Subscription>(Subscription::xmlType);
}

std::string CurrentUserOffers::Path() {
    return "data" + QualityManager::prefixScene() + "/currentOffers";
}

std::shared_ptr<CurrentUserOffers> CurrentUserOffers::LoadFromPersistentData() {
    RegisterKinds();
    const std::string rel = Path();
    const std::filesystem::path file = LoadSaveHelper::currentFile(rel);
    Veldrin::SaveGeneration::prepareFolder(file.parent_path());
    std::vector<std::string> faults;
    if (std::shared_ptr<CurrentUserOffers> kept = salvage(file, faults)) {
        for (const std::string& fault : faults) {
            eng::Log::error("offer state: " + fault + "; that entry is left out");
        }
        // The rest is written only once the damaged file is out of the way. If either step fails
        // nothing is written, and the caller still gets the kept entries in memory.
        if (Veldrin::SaveGeneration::untrack(file) &&
            LoadSaveHelper::SetAside(file, "offers that do not read; the rest is kept")) {
            SaveCurrentUserOffers(*kept);
        }
        return kept;
    }
    return Veldrin::Incendent::QuestFile::Load<CurrentUserOffers>(rel, emptyText(), "offer state");
}

void CurrentUserOffers::SaveCurrentUserOffers(const CurrentUserOffers& state) {
    RegisterKinds();
    LoadSaveHelper::SaveWithBackup(Path(), state, xmlType, Encipher::No);
}

void CurrentUserOffers::NewTestCollections(const std::filesystem::path& path) {
    LoadSaveHelper::SaveData(path, emptyText(), Encipher::No);
}

// Equal versions need no merge. A new empty state has version 0, so definitions of version 1 or
// higher count as newer.
bool CurrentUserOffers::CheckVersion(const CurrentUserOffers& state, const OffersCollections& offers) {
    return state.Version < offers.Version;
}

void CurrentUserOffers::DeleteCurrentOffers() {
    // Path() would give just the running world type's file, so both are spelled out.
    for (const char* rel : {"data/currentOffers", "data-Low/currentOffers"}) {
        LoadSaveHelper::DeleteFile(LoadSaveHelper::currentFile(rel));
        LoadSaveHelper::DeleteFile(LoadSaveHelper::oldFile(rel));
    }
}

// A dated offer or subscription found here is the object in the list, not a copy: changing it
// changes the state that is saved.
std::shared_ptr<Offer> CurrentUserOffers::GetOffer(const std::string& name) const {
    if (auto timed = firstNamed(CachedTimedOffers, name)) {
        return timed;
    }
    if (auto subscription = firstNamed(CachedSubscriptions, name)) {
        return subscription;
    }
    if (CachedAutoOfferLists) {
        for (const auto& list : *CachedAutoOfferLists) {
            if (auto offer = list ? list->Find(name) : nullptr) {
                return offer;
            }
        }
    }
    return nullptr;
}

void CurrentUserOffers::CompleteLists() {
    dropNulls(BuyedOffers);
    dropNulls(LookedOffers);
    dropNulls(ActiveAutoOffers);
    dropNulls(CurrentTimedOffers);
    dropNulls(CurrentSubscriptions);
    dropNulls(CachedTimedOffers);
    dropNulls(CachedAutoOfferLists);
    dropNulls(CachedSubscriptions);
    // ExpiredOffers may stay absent, so code after this call still has to test it.
    dropNulls(ExpiredOffers, false);
    // Neither the optional nor its entries are tested here: the dropNulls call above has given
    // CachedAutoOfferLists a value and removed its null lists.
    for (const auto& list : *CachedAutoOfferLists) {
        std::erase(list->IndividualAutoOffers, nullptr);
    }
}

}  // namespace Veldrin::Interface::Game::Offer
