#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/economy/PurchaseTemplate.h"
#include "platform/text/DateTime.h"
#include "platform/xml/XmlSerializer.h"

namespace Veldrin::Save {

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

    // Sets the time of the entry named `name` (appending one when there is none) to `now` and saves
    // this record at once.
    void AddPurchase(const std::string& name, const plat::DateTime& now);
    // Whether the entry may be bought again: never bought, or its cool-down of `coolDownMinutes`
    // since the last purchase has run out by `now`.
    bool CheckActive(const std::string& name, double coolDownMinutes, const plat::DateTime& now) const;
};

}  // namespace Veldrin::Save
