/*
 * Reads and writes one record of buildings and ground boxes per region, the file name ending in
 * the region string. The everyday load and save take SceneIsland's current region through Path(),
 * while the ForRegion pair is told its region. Loading differs too: the current region goes
 * through LoadOrDefault, another region may yield null.
 */
#include "game/persistence/SaveBuildings.h"

#include <system_error>

#include "game/core/QualityManager.h"
#include "game/persistence/LoadSaveHelper.h"
#include "game/world/SceneIsland.h"

namespace Veldrin::Save {

std::string SaveBuildings::Path() {
    return PathFor(SceneIsland::CurrentRegion());
}

std::string SaveBuildings::PathFor(const std::string& region) {
    return "data" + QualityManager::prefixScene() + "/objects_ground" + region;
}

void SaveBuildings::SaveForRegion(const std::string& region, const SaveBuildings& record) {
    LoadSaveHelper::SaveWithBackup(PathFor(region), record, xmlType, Encipher::Yes);
}

std::shared_ptr<SaveBuildings> SaveBuildings::LoadForRegion(const std::string& region) {
    const std::string path = PathFor(region);
    std::error_code ec;
    // Either copy is enough to go on to LoadExisting; with neither, the region has no record and
    // none is created for it.
    if (!std::filesystem::exists(LoadSaveHelper::currentFile(path), ec) &&
        !std::filesystem::exists(LoadSaveHelper::oldFile(path), ec)) {
        return nullptr;
    }
    return LoadSaveHelper::LoadExisting<SaveBuildings>(path, Encipher::Yes);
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
