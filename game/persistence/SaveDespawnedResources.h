#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/world/ResourceDespawed.h"
#include "platform/xml/XmlSerializer.h"

namespace Veldrin::Save {

// The region's resources, animals and buildings that are gone until their return time; per world
// type and region.
class SaveDespawnedResources {
public:
    std::vector<ResourceDespawed> despawnResource;
    std::vector<ResourceDespawed> despawnAnimals;
    std::vector<ResourceDespawed> despawnBuilding;

    static constexpr const char* xmlType = "despawned_resources";

    // A damaged entry loses that one object's record, not the region's whole file.
    static void xml(plat::XmlMap<SaveDespawnedResources>& m) {
        m.flatListSkipping("resources", &SaveDespawnedResources::despawnResource, &SkippedRecord);
        m.flatListSkipping("animals", &SaveDespawnedResources::despawnAnimals, &SkippedRecord);
        m.flatListSkipping("buildings", &SaveDespawnedResources::despawnBuilding, &SkippedRecord);
    }
    static void SkippedRecord(const std::string& fault);

    // data{P}/despawned_resources{R}, with the region current now.
    static std::string Path();
    // The same for another region of the running world type.
    static std::string PathFor(const std::string& region);
    static void NewTestCollections(const std::filesystem::path& path);
    static std::shared_ptr<SaveDespawnedResources> LoadFromPersistentData();
    // Writes the record of another region (a new game empties every region).
    static void SaveForRegion(const std::string& region, const SaveDespawnedResources& record);
    static void SaveCurrentDespawnedResources(const SaveDespawnedResources& record);
};

}  // namespace Veldrin::Save
