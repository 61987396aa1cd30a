#include "game/economy/ShopReceipts.h"

#include <algorithm>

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
    return record ? record : std::make_shared<ShopReceipts>();
}

bool ShopReceipts::Has(const std::string& receipt) const {
    return std::any_of(Items.begin(), Items.end(), [&](const Granted& g) { return g.receipt == receipt; });
}

void ShopReceipts::Add(const std::string& receipt) {
    if (!Has(receipt)) {
        Items.push_back(Granted{receipt});
    }
    Veldrin::LoadSaveHelper::SaveWithBackup(Path(), *this, xmlType, Veldrin::Encipher::Yes);
}
