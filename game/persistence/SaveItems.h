#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/player/PlayerItemsTemplate.h"
#include "platform/xml/XmlSerializer.h"

namespace Veldrin::Save {

// The player's inventory as saved: every stack with its whole definition, and the bag size.
class SaveItems {
public:
    std::vector<std::shared_ptr<PlayerItemsTemplate>> Items;
    int bagSize = 0;

    static constexpr const char* xmlType = "items";

    static void xml(plat::XmlMap<SaveItems>& m) {
        m.flatList("items", &SaveItems::Items);
        m.attribute("bag_size", &SaveItems::bagSize);
    }

    // data{P}/items
    static std::string Path();
    static void NewTestCollections(const std::filesystem::path& path);
    static std::shared_ptr<SaveItems> LoadFromPersistentData();
    static void SaveCurrentItems(const SaveItems& items);
    // data/items.xml and data-Low/items.xml.
    static void DeletePetsData();
};

}  // namespace Veldrin::Save
