#pragma once

#include <memory>
#include <string>

#include "game/animals/TamePetsInfo.h"
#include "game/persistence/XmlSerializableDictionary.h"
#include "platform/xml/XmlSerializer.h"

// The tamed species by name. The table is held, not copied: the live pet collection and this
// record see the same entries.
class SavePlayerPetCollection {
public:
    using Table = XmlSerializableDictionary<std::string, std::shared_ptr<TamePetsInfo>>;

    std::shared_ptr<Table> pets = std::make_shared<Table>();

    SavePlayerPetCollection() = default;
    explicit SavePlayerPetCollection(std::shared_ptr<Table> table) : pets(std::move(table)) {}

    static constexpr const char* xmlType = "pets";
    static void xml(plat::XmlMap<SavePlayerPetCollection>& m) {
        m.element("kills_dict", &SavePlayerPetCollection::pets);
    }
};
