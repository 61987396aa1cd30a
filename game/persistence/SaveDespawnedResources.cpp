/*
 * Loads and saves a region's lists of absent objects through the shared save helper. The
 * parameterless calls settle the path from the current region, while SaveForRegion takes the
 * region from its caller.
 */
#include "game/persistence/SaveDespawnedResources.h"

#include "engine/core/Log.h"
#include "game/core/MyDebug.h"
#include "game/core/QualityManager.h"
#include "game/persistence/LoadSaveHelper.h"
#include "game/world/SceneIsland.h"

namespace Veldrin::Save {

std::string SaveDespawnedResources::Path() {
    // Read anew at each call: a record loaded before a region change and saved after it goes to
    // the new region's file.
    return PathFor(SceneIsland::CurrentRegion());
}

std::string SaveDespawnedResources::PathFor(const std::string& region) {
    // No separator precedes the region: prefix "-Low" and region "3" give
    // data-Low/despawned_resources3.
    return "data" + QualityManager::prefixScene() + "/despawned_resources" + region;
}

void SaveDespawnedResources::SaveForRegion(const std::string& region, const SaveDespawnedResources& record) {
    LoadSaveHelper::SaveWithBackup(PathFor(region), record, xmlType, Encipher::Yes);
}

void SaveDespawnedResources::SkippedRecord(const std::string& fault) {
    eng::Log::warning("despawned_resources: " + fault + " (record skipped)");
}

void SaveDespawnedResources::NewTestCollections(const std::filesystem::path& path) {
    MyDebug::Log("NewTestCollection!");
    LoadSaveHelper::Save(path, SaveDespawnedResources{}, xmlType);
}

std::shared_ptr<SaveDespawnedResources> SaveDespawnedResources::LoadFromPersistentData() {
    return LoadSaveHelper::LoadOrDefault<SaveDespawnedResources>(Path(), Encipher::Yes, &NewTestCollections);
}

void SaveDespawnedResources::SaveCurrentDespawnedResources(const SaveDespawnedResources& record) {
    LoadSaveHelper::SaveWithBackup(Path(), record, xmlType, Encipher::Yes);
}

}  // namespace Veldrin::Save
