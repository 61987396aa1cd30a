/*
 * Loads and saves the stat record through LoadSaveHelper. The path is worked out anew at each
 * call, so stats loaded before a change of prefix are saved under the new one.
 */
#include "game/persistence/SaveStats.h"

#include "game/core/QualityManager.h"
#include "game/persistence/LoadSaveHelper.h"

namespace Veldrin::Save {

std::string SaveStats::Path() {
    return "data" + QualityManager::prefixScene() + "/stats";
}

void SaveStats::NewTestCollections(const std::filesystem::path& path) {
    LoadSaveHelper::Save(path, SaveStats{}, xmlType);
}

std::shared_ptr<SaveStats> SaveStats::LoadFromPersistentData() {
    return LoadSaveHelper::LoadOrDefault<SaveStats>(Path(), Encipher::Yes, &NewTestCollections);
}

void SaveStats::SaveCurrentStats(const SaveStats& stats) {
    LoadSaveHelper::SaveWithBackup(Path(), stats, xmlType, Encipher::Yes);
}

}  // namespace Veldrin::Save
