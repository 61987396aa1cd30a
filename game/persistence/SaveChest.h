#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "game/persistence/XmlSerializableDictionary.h"
#include "game/world/DropBox.h"
#include "platform/xml/XmlSerializer.h"

namespace Veldrin::Save {

// The contents of the placed chests by chest id; per world type. The table is the live chest
// table itself, not a copy.
class SaveChest {
public:
    using Table = XmlSerializableDictionary<int, std::shared_ptr<DropBox>>;

    std::shared_ptr<Table> boxes = std::make_shared<Table>();

    static constexpr const char* xmlType = "chests";
    static void xml(plat::XmlMap<SaveChest>& m) { m.element("boxes", &SaveChest::boxes); }

    // data{P}/chests
    static std::string Path();
    static void NewTestCollections(const std::filesystem::path& path);
    static std::shared_ptr<SaveChest> LoadFromPersistentData();
    static void SaveCurrentChest(const SaveChest& chest);
    // chests.xml in data/ and data-Low/.
    static void DeletePetsData();
};

}  // namespace Veldrin::Save
