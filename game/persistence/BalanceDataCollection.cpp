/*
 * Keeps the wallet as one enciphered record through LoadSaveHelper. Loading hands
 * NewTestCollections over as the maker of the default wallet; saving goes through the path that
 * works with a backup copy.
 */
#include "game/persistence/BalanceDataCollection.h"

#include "engine/core/Engine.h"
#include "engine/core/Prefs.h"
#include "game/persistence/LoadSaveHelper.h"

namespace Veldrin::Save {

void BalanceDataCollection::NewTestCollections(const std::filesystem::path& path) {
    BalanceDataCollection balance;
    // Without an engine there are no preferences to read, so the wallet keeps its member defaults
    // of 0.
    if (eng::Engine::exists()) {
        const eng::Prefs& prefs = eng::Engine::instance().prefs();
        balance.CrystalEggs = prefs.getFloat("BalanceCrystalEgg", 0.0f);
        balance.Golds = prefs.getFloat("BalanceGold", 0.0f);
        balance.Ancillary = prefs.getFloat("BalanceAncillary", 0.0f);
    }
    LoadSaveHelper::Save(path, balance, xmlType);
}

std::shared_ptr<BalanceDataCollection> BalanceDataCollection::LoadFromPersistentData() {
    return LoadSaveHelper::LoadOrDefault<BalanceDataCollection>(kPath, Encipher::Yes, &NewTestCollections);
}

void BalanceDataCollection::SaveCurrentBalance(const BalanceDataCollection& balance) {
    LoadSaveHelper::SaveWithBackup(kPath, balance, xmlType, Encipher::Yes);
}

void BalanceDataCollection::DeleteBalance() {
    // currentFile turns kPath into "data/balance.xml" under the persistent data folder.
    LoadSaveHelper::DeleteFile(LoadSaveHelper::currentFile(kPath));
}

}  // namespace Veldrin::Save
