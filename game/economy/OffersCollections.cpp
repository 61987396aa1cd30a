/*
 * Builds the offer definitions from a design document and refuses, one by one, entries that cannot
 * be offered as written. The reader takes the root's values, then the auto-offer lists, the dated
 * offers and the subscriptions; a skipped entry leaves a line in the errors and the rest are still
 * read. One set of names runs through the whole read, so that an offer's name is unique across the
 * three kinds. The finished collection finds an auto-offer list by name and names the offers for
 * the store.
 */
#include "game/economy/OffersCollections.h"

#include <cmath>
#include <set>

#include "game/animals/NPCCollection.h"
#include "game/core/DesignDocument.h"
#include "game/core/ItemCollection.h"
#include "game/core/ParseObjects.h"
#include "platform/text/Numbers.h"

namespace Veldrin::Interface::Game::Offer {

namespace {

const std::vector<std::string_view> kOfferAttributes = {
    "name", "one_buy", "one_vision", "weight", "cost_old", "active_now", "currency", "cost", "sort"};
const std::vector<std::string_view> kOfferChildren = {"interface", "period", "valuable",
                                                      "simple",    "times",  "card"};
// The children of a plain offer and "chains" besides; dated offers and subscriptions use this set,
// auto offers the one above.
const std::vector<std::string_view> kChainedChildren = {"interface", "period", "valuable", "simple",
                                                        "times",     "card",   "chains"};
const std::vector<std::string_view> kLines = {"add_item", "add_money", "add_pet"};

// Each row gives an element, its attributes and its child elements. XML names are case-sensitive,
// so the capitals count: a list has "Name" and holds "Offer" elements, while an offer has "name".
const DesignNames kNames{{
    {"offer_collections", {"version", "after_start"}, {"auto_offers", "common_date_offer", "subscriptions"}},
    {"auto_offers", {}, {"auto_offer_list"}},
    {"auto_offer_list", {"Name", "Down_time_max", "Down_time_min", "next_start"}, {"Offer"}},
    {"common_date_offer", {}, {"timed"}},
    {"subscriptions", {}, {"subscription"}},
    {"Offer", kOfferAttributes, kOfferChildren},
    {"timed", kOfferAttributes, kChainedChildren},
    {"subscription", kOfferAttributes, kChainedChildren},
    {"interface", {"ui", "icon", "text", "awards_ui"}, {}},
    {"period",
     {"period", "delay", "delay_max", "count", "current_count", "set_time", "next_reset", "delay_stop",
      "view_offer"},
     {}},
    {"valuable", {}, kLines},
    {"simple", {}, kLines},
    {"times", {"actual_start_time", "duration", "after_start", "start_time", "end_time"}, {}},
    {"card",
     {"interval", "quantity", "card_start"},
     {"claimed_intervals", "add_item", "add_money", "add_pet"}},
    {"claimed_intervals", {}, {"int"}},
    {"chains", {"chain", "time_min", "time_max", "current_chain_time"}, {}},
    {"add_item", {"name", "int_number", "weight", "amount", "in_stock"}, {"Bonus"}},
    {"add_money", {"name", "int_number", "weight", "currency", "amount", "in_stock"}, {"Bonus"}},
    {"add_pet", {"name", "int_number", "weight", "color", "in_stock"}, {"Bonus"}},
}};

// The root's own values.
struct Head {
    int Version = 0;
    float AfterStart = 0;
    static void xml(plat::XmlMap<Head>& m) {
        m.attribute("version", &Head::Version).attribute("after_start", &Head::AfterStart);
    }
};

// Gives the first fault found, or an empty string. The text is worded to follow the offer's name
// in the error line, as in: offer "A" grants 0 of "B"; skipped.
std::string linesFault(const std::vector<std::shared_ptr<ShopTemplateActionsItems>>& items,
                       const std::vector<std::shared_ptr<ShopTemplateActionsPet>>& pets) {
    for (const auto& line : items) {
        if (line->amount < 1) {
            return "grants " + std::to_string(line->amount) + " of \"" + line->name + "\"";
        }
        if (!line->itemInfo()) {
            return "grants \"" + line->name + "\", which no item defines";
        }
    }
    const std::shared_ptr<NPCCollection> species = ParseObjects::instance().npcs();
    for (const auto& line : pets) {
        // While no creature definitions are available, pet names are taken as written.
        if (species && !species->GetTemplateByName(line->name)) {
            return "grants the pet \"" + line->name + "\", which no creature defines";
        }
    }
    return {};
}

// Why an offer cannot be offered as written, or empty.
std::string offerFault(const Offer& offer, const std::set<std::string>& names) {
    if (offer.Name.empty()) {
        return "has no name";
    }
    if (names.contains(offer.Name)) {
        return "is a second offer of that name";
    }
    // The finite check is needed besides the comparison, because NaN is not less than 0 and would
    // pass it, as would positive infinity.
    if (offer.Cost < 0 || !std::isfinite(offer.Cost)) {
        return "has the price " + plat::formatFloat(offer.Cost);
    }
    // An offer may lack either reward set; a missing one has nothing to check.
    for (const auto& set : {offer.ValuableRewards, offer.SimpleRewards}) {
        if (set) {
            if (std::string fault = linesFault(set->Items, set->Pet); !fault.empty()) {
                return fault;
            }
        }
    }
    return offer.Card ? linesFault(offer.Card->Items, offer.Card->Pet) : std::string();
}

class Reader {
public:
    Reader(OffersCollections& offers, std::vector<std::string>& errors) : offers_(offers), errors_(errors) {}

    void read(const pugi::xml_node& root) {
        Head head;
        std::string error;
        // The root's own values are read apart from the entries, so that a bad version or delay
        // costs only those two values and the offers are still read.
        if (plat::XmlSerializer::readNode(root, head, error)) {
            offers_.Version = head.Version;
            offers_.AfterStart = head.AfterStart;
        } else {
            errors_.push_back(error + " (the offers keep version 0 and start at once)");
        }
        // The order decides who keeps a name used twice: an auto offer comes before a dated one,
        // and a dated one before a subscription.
        for (pugi::xml_node list : root.child("auto_offers").children("auto_offer_list")) {
            readList(list);
        }
        readOffers<TimedOffer>(root.child("common_date_offer"), "timed", offers_.CommonDateOffers);
        readOffers<Subscription>(root.child("subscriptions"), "subscription", offers_.Subscriptions);
    }

private:
    template <class T>
    void readOffers(const pugi::xml_node& parent, const char* entryName,
                    std::vector<std::shared_ptr<T>>& into) {
        DesignDocument::ReadEntries<T>(
            parent, entryName, errors_, [&](T&& offer, const pugi::xml_node& node) {
                if (const std::string fault = offerFault(offer, names_); !fault.empty()) {
                    errors_.push_back(DesignDocument::Where(node) + "offer \"" + offer.Name + "\" " + fault +
                                      "; skipped");
                    return;
                }
                // The name is recorded before the offer is moved from, since its string may be
                // empty afterwards.
                names_.insert(offer.Name);
                into.push_back(std::make_shared<T>(std::move(offer)));
            });
    }

    // The list's offers one by one, then the list itself.
    void readList(pugi::xml_node list) {
        // Offers are read first and their nodes then removed, so that the list's own read sees
        // only its attributes and one bad offer does not cost the whole list. The node is a
        // handle, so the removal changes the parsed document itself. The loop asks for the first
        // "Offer" again each time and ends when none is left.
        std::vector<std::shared_ptr<AutoOffer>> members;
        readOffers<AutoOffer>(list, "Offer", members);
        while (pugi::xml_node member = list.child("Offer")) {
            list.remove_child(member);
        }
        auto read = std::make_shared<IndividualOffersCollection>();
        std::string error;
        if (!plat::XmlSerializer::readNode(list, *read, error)) {
            error += " (the auto-offer list is skipped)";
        } else if (read->Name.empty()) {
            error = DesignDocument::Where(list) + "an auto-offer list has no name; skipped";
        } else if (offers_.Item(read->Name)) {
            error = DesignDocument::Where(list) + "auto-offer list \"" + read->Name +
                    "\" is a second list of that name; skipped";
        } else {
            read->IndividualAutoOffers = std::move(members);
            offers_.AutoOfferLists.push_back(std::move(read));
            return;
        }
        errors_.push_back(error);
        // Its offers are left out with it, so their names are free again.
        for (const auto& offer : members) {
            names_.erase(offer->Name);
        }
    }

    OffersCollections& offers_;
    std::vector<std::string>& errors_;
    std::set<std::string> names_;
};

}  // namespace

std::shared_ptr<OffersCollections> OffersCollections::LoadFromTextAsset(const std::string& path) {
    return DesignDocument::LoadAsset<OffersCollections>(path);
}

std::shared_ptr<OffersCollections> OffersCollections::LoadFromText(std::string_view text,
                                                                   const std::string& source,
                                                                   std::vector<std::string>& errors) {
    // The reader lives only for this call: it holds references to the collection being filled and
    // to the caller's errors.
    return DesignDocument::Read<OffersCollections>(
        text, source, kNames, errors,
        [&](OffersCollections& offers, const pugi::xml_node& root) { Reader(offers, errors).read(root); });
}

// Null when no list has the name. While reading, this is also the test for a second list of one
// name, so a loaded collection has at most one match.
std::shared_ptr<IndividualOffersCollection> OffersCollections::Item(const std::string& name) const {
    for (const auto& list : AutoOfferLists) {
        if (list->Name == name) {
            return list;
        }
    }
    return nullptr;
}

// The offer's name serves as its product name. Auto and dated offers are included only when their
// currency is REAL; one priced in another currency is left out.
std::vector<std::string> OffersCollections::StoreProducts() const {
    std::vector<std::string> names;
    for (const auto& list : AutoOfferLists) {
        for (const auto& offer : list->IndividualAutoOffers) {
            if (offer->Currency == Currency::REAL) {
                names.push_back(offer->Name);
            }
        }
    }
    for (const auto& offer : CommonDateOffers) {
        if (offer->Currency == Currency::REAL) {
            names.push_back(offer->Name);
        }
    }
    // Subscriptions are listed whatever their currency says.
    for (const auto& offer : Subscriptions) {
        names.push_back(offer->Name);
    }
    return names;
}

}  // namespace Veldrin::Interface::Game::Offer
