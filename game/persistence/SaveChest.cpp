/*
 * Stores and reloads the chest tables of the running world type as one record through
 * LoadSaveHelper, on a path built from prefixScene() at each call.
 */
#include "game/persistence/SaveChest.h"

#include "game/core/QualityManager.h"
#include "game/persistence/LoadSaveHelper.h"

namespace Veldrin::Save {

std::string SaveChest::Path() {
    return "data" + QualityManager::prefixScene() + "/chests";
}

void SaveChest::NewTestCollections(const std::filesystem::path& path) {
    // A default SaveChest already owns an empty boxes table, while regions stays null.
    LoadSaveHelper::Save(path, SaveChest{}, xmlType);
}

std::shared_ptr<SaveChest> SaveChest::LoadFromPersistentData() {
    return LoadSaveHelper::LoadOrDefault<SaveChest>(Path(), Encipher::Yes, &NewTestCollections);
}

void SaveChest::SaveCurrentChest(const SaveChest& chest) {
    LoadSaveHelper::SaveWithBackup(Path(), chest, xmlType, Encipher::Yes);
}

void SaveChest::DeletePetsData() {
    LoadSaveHelper::DeleteFile(LoadSaveHelper::currentFile("data/chests"));
    LoadSaveHelper::DeleteFile(LoadSaveHelper::currentFile("data-Low/chests"));
}

}  // namespace Veldrin::Save
