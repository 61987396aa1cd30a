#include "game/persistence/SavePurchases.h"

#include <algorithm>

#include "game/core/QualityManager.h"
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
    auto it =
        std::find_if(Items.begin(), Items.end(), [&](const PurchaseTemplate& p) { return p.name == name; });
    if (it != Items.end()) {
        it->dateTime = now;
    } else {
        Items.push_back(PurchaseTemplate{name, now});
    }
    LoadSaveHelper::SaveWithBackup(Path(), *this, xmlType, Encipher::Yes);
}

bool SavePurchases::CheckActive(const std::string& name, double coolDownMinutes,
                                const plat::DateTime& now) const {
    auto it =
        std::find_if(Items.begin(), Items.end(), [&](const PurchaseTemplate& p) { return p.name == name; });
    if (it == Items.end()) {
        return true;
    }
    return it->dateTime.addMinutes(coolDownMinutes) <= now;
}

}  // namespace Veldrin::Save
