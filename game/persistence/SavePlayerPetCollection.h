#pragma once

#include <memory>
#include <string>
#include <utility>

#include "game/animals/TamePetsInfo.h"
#include "game/persistence/XmlSerializableDictionary.h"
#include "platform/xml/XmlSerializer.h"

class PlayerPetCollection;

// The tamed species by name. The table is held, not copied: the live pet collection and this
// record see the same entries.
class SavePlayerPetCollection {
public:
    using Table = XmlSerializableDictionary<std::string, std::shared_ptr<TamePetsInfo>>;

    std::shared_ptr<Table> pets = std::make_shared<Table>();

    SavePlayerPetCollection() = default;
    explicit SavePlayerPetCollection(std::shared_ptr<Table> table) : pets(std::move(table)) {}
    // Holds the collection's table itself.
    explicit SavePlayerPetCollection(const PlayerPetCollection& collection);

    // A new live collection sharing this record's table.
    std::shared_ptr<PlayerPetCollection> GetCollection() const;

    static constexpr const char* xmlType = "pets";
    static void xml(plat::XmlMap<SavePlayerPetCollection>& m) {
        m.element("kills_dict", &SavePlayerPetCollection::pets);
    }
};
