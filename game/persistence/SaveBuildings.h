#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "game/persistence/BuildingTable.h"
#include "game/persistence/DropBoxTable.h"
#include "game/persistence/XmlSerializableDictionary.h"
#include "game/world/BuildingTemplate.h"
#include "game/world/DropBox.h"
#include "platform/xml/XmlSerializer.h"

namespace Veldrin::Save {

// The region's placed buildings and the loot bags on its ground; per world type and region.
class SaveBuildings {
public:
    // A damaged piece is left out on reading (see BuildingTable::skipped).
    BuildingTable buildings;
    // A damaged bag is left out on reading (see DropBoxTable::skipped).
    DropBoxTable boxes;

    static constexpr const char* xmlType = "objects_ground";
    static void xml(plat::XmlMap<SaveBuildings>& m) {
        m.element("buildings", &SaveBuildings::buildings);
        m.element("boxes", &SaveBuildings::boxes);
    }

    // data{P}/objects_ground{R}, with the region current now.
    static std::string Path();
    // The same for another region of the running world type.
    static std::string PathFor(const std::string& region);
    static void NewTestCollections(const std::filesystem::path& path);
    static std::shared_ptr<SaveBuildings> LoadFromPersistentData();
    // The saved record of another region; null when it has none.
    static std::shared_ptr<SaveBuildings> LoadForRegion(const std::string& region);
    // Writes the record of another region (a new game empties every region).
    static void SaveForRegion(const std::string& region, const SaveBuildings& record);
    static void SaveCurrentBuildings(const SaveBuildings& buildings);
};

}  // namespace Veldrin::Save
