#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "game/persistence/DropBoxTable.h"
#include "game/persistence/XmlSerializableDictionary.h"
#include "platform/xml/XmlSerializer.h"

namespace Veldrin::Save {

// The contents of the placed chests; per world type. The tables are the live chest tables
// themselves, not copies.
class SaveChest {
public:
    using Table = DropBoxTable;
    using Regions = DropBoxTablesByRegion;

    // By building id alone, as older saves kept every chest; what no region has claimed yet.
    std::shared_ptr<Table> boxes = std::make_shared<Table>();
    // By region, then building id. Absent from older files, and not written while there is none.
    std::shared_ptr<Regions> regions;

    static constexpr const char* xmlType = "chests";
    static void xml(plat::XmlMap<SaveChest>& m) {
        m.element("boxes", &SaveChest::boxes);
        m.element("regions", &SaveChest::regions);
    }

    // data{P}/chests
    static std::string Path();
    static void NewTestCollections(const std::filesystem::path& path);
    static std::shared_ptr<SaveChest> LoadFromPersistentData();
    static void SaveCurrentChest(const SaveChest& chest);
    // chests.xml in data/ and data-Low/.
    static void DeletePetsData();
};

}  // namespace Veldrin::Save
