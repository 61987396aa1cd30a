/*
 * Keeps the list of receipts already paid out and tells whether a given one is on it. Nothing here
 * holds a record between calls: Load fetches it through LoadSaveHelper each time, and Add writes
 * the whole list back. Add therefore belongs on a record that came from Load, since saving a newly
 * made object would replace the earlier receipts.
 */
#include "game/economy/ShopReceipts.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "game/core/QualityManager.h"
#include "game/persistence/LoadSaveHelper.h"

namespace {

void writeEmpty(const std::filesystem::path& path) {
    Veldrin::LoadSaveHelper::Save(path, ShopReceipts{}, ShopReceipts::xmlType);
}

}  // namespace

// Beside the world type's reward queue, which the receipts' rewards go to.
std::string ShopReceipts::Path() {
    return "data" + QualityManager::prefixScene() + "/shopReceipts";
}

std::shared_ptr<ShopReceipts> ShopReceipts::Load() {
    std::shared_ptr<ShopReceipts> record =
        Veldrin::LoadSaveHelper::LoadOrDefault<ShopReceipts>(Path(), Veldrin::Encipher::Yes, &writeEmpty);
    // IsGranted dereferences the result unchecked, so a null load is turned into an empty record.
    return record ? record : std::make_shared<ShopReceipts>();
}

bool ShopReceipts::IsGranted(const std::string& receipt) {
    if (Load()->Has(receipt)) {
        return true;
    }
    // The other world type's record is only read: a world not played yet has none, and gets none.
    const std::string other =
        QualityManager::prefixScene().empty() ? "data-Low/shopReceipts" : "data/shopReceipts";
    // With an error_code, a failed lookup counts as absent instead of throwing.
    std::error_code missing;
    if (!std::filesystem::exists(Veldrin::LoadSaveHelper::currentFile(other), missing) &&
        !std::filesystem::exists(Veldrin::LoadSaveHelper::oldFile(other), missing)) {
        return false;
    }
    const std::shared_ptr<ShopReceipts> record =
        Veldrin::LoadSaveHelper::LoadExisting<ShopReceipts>(other, Veldrin::Encipher::Yes);
    return record && record->Has(receipt);
}

bool ShopReceipts::Has(const std::string& receipt) const {
    return std::any_of(Items.begin(), Items.end(), [&](const Granted& g) { return g.receipt == receipt; });
}

// A receipt already listed is not added again, but the record is saved either way.
void ShopReceipts::Add(const std::string& receipt) {
    if (!Has(receipt)) {
        Items.push_back(Granted{receipt});
    }
    Veldrin::LoadSaveHelper::SaveWithBackup(Path(), *this, xmlType, Veldrin::Encipher::Yes);
}
