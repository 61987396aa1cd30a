/*
 * Loads and saves the tutorial record through LoadSaveHelper. NewTestCollections writes a
 * default-built record to the path it is given, while loading and saving work out Path() afresh at
 * each call.
 */
#include "game/persistence/SaveTutorial.h"

#include "game/core/QualityManager.h"
#include "game/persistence/LoadSaveHelper.h"

namespace Veldrin::Save {

std::string SaveTutorial::Path() {
    return "data" + QualityManager::prefixScene() + "/tutorial";
}

void SaveTutorial::NewTestCollections(const std::filesystem::path& path) {
    LoadSaveHelper::Save(path, SaveTutorial{}, xmlType);
}

std::shared_ptr<SaveTutorial> SaveTutorial::LoadFromPersistentData() {
    return LoadSaveHelper::LoadOrDefault<SaveTutorial>(Path(), Encipher::Yes, &NewTestCollections);
}

void SaveTutorial::SaveCurrentTutorial(const SaveTutorial& tutorial) {
    LoadSaveHelper::SaveWithBackup(Path(), tutorial, xmlType, Encipher::Yes);
}

}  // namespace Veldrin::Save
