#include "game/economy/ShopReceipts.h"

#include <algorithm>

#include "game/persistence/LoadSaveHelper.h"

std::string ShopReceipts::Path() {
    return "data/shopReceipts";
}

std::shared_ptr<ShopReceipts> ShopReceipts::Load() {
    std::shared_ptr<ShopReceipts> record =
        Veldrin::LoadSaveHelper::LoadExisting<ShopReceipts>(Path(), Veldrin::Encipher::Yes);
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
