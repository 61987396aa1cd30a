#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/persistence/SavePlayerItems.h"
#include "game/player/PlayerItemsTemplate.h"
#include "platform/xml/XmlSerializer.h"

namespace Veldrin::Save {

// The player's inventory as saved: every stack with its whole definition, and the bag size.
class SaveItems {
public:
    std::vector<std::shared_ptr<PlayerItemsTemplate>> Items;
    int bagSize = 0;
    // Drops that found no region to land in yet (a reward during a region change), all in one list;
    // the next load drops them at the player. Absent when there are none.
    std::optional<std::vector<std::shared_ptr<SavePlayerItems>>> postponedDrops;

    static constexpr const char* xmlType = "items";

    static void xml(plat::XmlMap<SaveItems>& m) {
        m.flatList("items", &SaveItems::Items);
        m.attribute("bag_size", &SaveItems::bagSize);
        m.flatList("postponed_drop", &SaveItems::postponedDrops);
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
