#include "game/persistence/SaveBuildings.h"

#include "game/core/QualityManager.h"
#include "game/persistence/LoadSaveHelper.h"
#include "game/world/SceneIsland.h"

namespace Veldrin::Save {

std::string SaveBuildings::Path() {
    return "data" + QualityManager::prefixScene() + "/objects_ground" + SceneIsland::CurrentRegion();
}

void SaveBuildings::NewTestCollections(const std::filesystem::path& path) {
    LoadSaveHelper::Save(path, SaveBuildings{}, xmlType);
}

std::shared_ptr<SaveBuildings> SaveBuildings::LoadFromPersistentData() {
    return LoadSaveHelper::LoadOrDefault<SaveBuildings>(Path(), Encipher::Yes, &NewTestCollections);
}

void SaveBuildings::SaveCurrentBuildings(const SaveBuildings& buildings) {
    LoadSaveHelper::SaveWithBackup(Path(), buildings, xmlType, Encipher::Yes);
}

}  // namespace Veldrin::Save
