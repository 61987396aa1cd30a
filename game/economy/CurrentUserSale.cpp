/*
 * Keeps the player's sale state on disk through LoadSaveHelper, as an enciphered file with an Old
 * copy. The Sale kinds are registered before each load and save, because the state may hold a
 * sale.
 */
#include "game/economy/CurrentUserSale.h"

#include "game/core/QualityManager.h"
#include "game/persistence/LoadSaveHelper.h"

namespace Veldrin::Interface::Game::Sales {

std::string CurrentUserSale::Path() {
    return "data" + QualityManager::prefixScene() + "/currentSales";
}

std::shared_ptr<CurrentUserSale> CurrentUserSale::LoadFromPersistentData() {
    Sale::RegisterXmlKinds();
    // NewTestCollections is handed over as the writer of the default, for when no stored copy
    // reads.
    return LoadSaveHelper::LoadOrDefault<CurrentUserSale>(Path(), Encipher::Yes, &NewTestCollections);
}

void CurrentUserSale::NewTestCollections(const std::filesystem::path& path) {
    LoadSaveHelper::Save(path, CurrentUserSale{}, xmlType);
}

void CurrentUserSale::SaveCurrentUserSales(const CurrentUserSale& state) {
    Sale::RegisterXmlKinds();
    LoadSaveHelper::SaveWithBackup(Path(), state, xmlType, Encipher::Yes);
}

void CurrentUserSale::DeleteCurrentSales() {
    LoadSaveHelper::DeleteFile(LoadSaveHelper::currentFile("data/currentSales"));
    LoadSaveHelper::DeleteFile(LoadSaveHelper::oldFile("data/currentSales"));
}

}  // namespace Veldrin::Interface::Game::Sales
