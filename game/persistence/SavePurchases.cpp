/*
 * Remembers when each shop entry was last bought and decides from that whether its cooldown has
 * passed. A purchase goes through CanStamp, gets the clock's UTC time and is saved at once; the
 * activity checks apply the same CanStamp rule before they compare times.
 */
#include "game/persistence/SavePurchases.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/core/MyNetworkTime.h"
#include "game/core/ParseObjects.h"
#include "game/core/QualityManager.h"
#include "game/economy/ShopCollection.h"
#include "game/economy/ShopTemplate.h"
#include "game/persistence/LoadSaveHelper.h"

namespace Veldrin::Save {

std::string SavePurchases::Path() {
    return "data" + QualityManager::prefixScene() + "/purchases";
}

void SavePurchases::NewTestCollections(const std::filesystem::path& path) {
    LoadSaveHelper::Save(path, SavePurchases{}, xmlType);
}

std::shared_ptr<SavePurchases> SavePurchases::LoadFromPersistentData() {
    return LoadSaveHelper::LoadOrDefault<SavePurchases>(Path(), Encipher::Yes, &NewTestCollections);
}

void SavePurchases::DeletePetsData() {
    LoadSaveHelper::DeleteFile(LoadSaveHelper::currentFile("data/purchases"));
    LoadSaveHelper::DeleteFile(LoadSaveHelper::currentFile("data-Low/purchases"));
}

void SavePurchases::AddPurchase(const std::string& name, const plat::DateTime& now) {
    // An entry bought again gets a new time instead of a second row, so a lookup by name finds the
    // latest purchase.
    auto it =
        std::find_if(Items.begin(), Items.end(), [&](const PurchaseTemplate& p) { return p.name == name; });
    if (it != Items.end()) {
        it->dateTime = now;
    } else {
        Items.push_back(PurchaseTemplate{name, now});
    }
    LoadSaveHelper::SaveWithBackup(Path(), *this, xmlType, Encipher::Yes);
}

// With network time every entry qualifies. Without it, entries paid by ads or run by a timer do
// not, since their waiting time would hang on a clock that has not been confirmed.
bool SavePurchases::CanStamp(const ShopTemplate& entry) {
    return MyNetworkTime::Instance().isNetworkTime ||
           (entry.currency != Currency::ADS && entry.conduct != Conduct::TIMER);
}

PurchaseStamp SavePurchases::AddPurchase(const ShopTemplate& entry) {
    const MyNetworkTime& clock = MyNetworkTime::Instance();
    // On refusal neither Items nor the file changes, and the result tells the caller so.
    if (!CanStamp(entry)) {
        eng::Log::warning("SavePurchases.AddPurchase: no network time yet; the purchase time of \"" +
                          entry.name + "\" is not kept");
        return PurchaseStamp::NoNetworkTime;
    }
    AddPurchase(entry.name, clock.GetTimeUTC());
    return PurchaseStamp::Stamped;
}

bool SavePurchases::CheckActive(const std::string& itemName) const {
    const std::shared_ptr<ShopCollection> shop = ParseObjects::instance().shop();
    const std::shared_ptr<ShopTemplate> entry = shop ? shop->GetTemplateWithItem(itemName) : nullptr;
    // An item that no shop entry offers, or a missing shop, counts as not active.
    return entry && CheckActive(*entry, MyNetworkTime::Instance().GetTimeUTC());
}

bool SavePurchases::CheckActive(const ShopTemplate& entry, const plat::DateTime& now) const {
    return CanStamp(entry) && CheckActive(entry.name, entry.time, now);
}

bool SavePurchases::CheckActive(const std::string& name, double coolDownMinutes,
                                const plat::DateTime& now) const {
    auto it =
        std::find_if(Items.begin(), Items.end(), [&](const PurchaseTemplate& p) { return p.name == name; });
    // A name that was never bought has no cooldown to wait for.
    if (it == Items.end()) {
        return true;
    }
    // The limit itself counts as passed: bought at 10:00 with 30 minutes, the entry is inactive at
    // 10:29 and active from 10:30.
    return it->dateTime.addMinutes(coolDownMinutes) <= now;
}

}  // namespace Veldrin::Save
