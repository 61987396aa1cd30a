#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/economy/PurchaseTemplate.h"
#include "platform/text/DateTime.h"
#include "platform/xml/XmlSerializer.h"

class ShopTemplate;

namespace Veldrin::Save {

// What became of a purchase time to be kept.
enum class PurchaseStamp {
    Stamped,
    // A video or timed entry while no network time is known: kept as 1900 its row would be free again
    // the moment the clock answers, or count down for a million hours.
    NoNetworkTime,
};

// When each shop entry was last bought, for the entries' cool-downs; per world type.
class SavePurchases {
public:
    std::vector<PurchaseTemplate> Items;

    static constexpr const char* xmlType = "purchases";

    static void xml(plat::XmlMap<SavePurchases>& m) { m.flatList("purchases", &SavePurchases::Items); }

    // data{P}/purchases
    static std::string Path();
    static void NewTestCollections(const std::filesystem::path& path);
    static std::shared_ptr<SavePurchases> LoadFromPersistentData();
    // purchases.xml in data/ and data-Low/.
    static void DeletePetsData();

    // Stamps the network time on the entry's row and saves this record (in the caller's generation
    // when one is open). Refused, with a log line, for a video (ADS) or TIMER entry without network time.
    [[nodiscard]] PurchaseStamp AddPurchase(const ShopTemplate& entry);
    // Sets the time of the entry named `name` (appending one when there is none) to `now` and saves
    // this record at once.
    void AddPurchase(const std::string& name, const plat::DateTime& now);

    // Whether the item-tab entry that sells `itemName` may be bought now; an item no entry sells
    // is not available.
    bool CheckActive(const std::string& itemName) const;
    // Whether the entry may be bought again at `now`: never bought, or its cool-down has run out; a
    // video or TIMER entry only with network time, which its cool-down is kept by.
    bool CheckActive(const ShopTemplate& entry, const plat::DateTime& now) const;
    // Whether a purchase of the entry can have its time kept now: a video or TIMER entry needs network
    // time (without it a free pack would pay at every tap).
    static bool CanStamp(const ShopTemplate& entry);
    // Whether the entry may be bought again: never bought, or its cool-down of `coolDownMinutes`
    // since the last purchase has run out by `now`.
    bool CheckActive(const std::string& name, double coolDownMinutes, const plat::DateTime& now) const;
};

}  // namespace Veldrin::Save
