/*
 * Moves the whole inventory record to and from the running world type's file, with an empty record
 * as the default the load can fall back on.
 */
#include "game/persistence/SaveItems.h"

#include "game/core/QualityManager.h"
#include "game/persistence/LoadSaveHelper.h"

namespace Veldrin::Save {

std::string SaveItems::Path() {
    return "data" + QualityManager::prefixScene() + "/items";
}

void SaveItems::NewTestCollections(const std::filesystem::path& path) {
    LoadSaveHelper::Save(path, SaveItems{}, xmlType);
}

std::shared_ptr<SaveItems> SaveItems::LoadFromPersistentData() {
    return LoadSaveHelper::LoadOrDefault<SaveItems>(Path(), Encipher::Yes, &NewTestCollections);
}

void SaveItems::SaveCurrentItems(const SaveItems& items) {
    LoadSaveHelper::SaveWithBackup(Path(), items, xmlType, Encipher::Yes);
}

void SaveItems::DeletePetsData() {
    // These paths are fixed instead of coming from Path(), so both world types are addressed
    // whichever one is running.
    LoadSaveHelper::DeleteFile(LoadSaveHelper::currentFile("data/items"));
    LoadSaveHelper::DeleteFile(LoadSaveHelper::currentFile("data-Low/items"));
}

}  // namespace Veldrin::Save
