#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "game/persistence/SavePlayerPetCollection.h"
#include "platform/xml/XmlSerializer.h"

namespace Veldrin::Save {

// The tamed pets, per world type.
class PetsData {
public:
    std::shared_ptr<SavePlayerPetCollection> PetCollection;  // absent in a new record

    static constexpr const char* xmlType = "pets_data";
    static void xml(plat::XmlMap<PetsData>& m) {
        m.element("playet_pets_collection", &PetsData::PetCollection);
    }

    // data{P}/pets_data
    static std::string Path();
    // An empty tamed-pets table.
    static void NewTestCollections(const std::filesystem::path& path);
    static std::shared_ptr<PetsData> LoadFromPersistentData();
    static void SaveCurrentPets(const PetsData& pets);
    // pets_data.xml and pets_dataOld.xml in data/ and data-Low/.
    static void DeletePetsData();
};

}  // namespace Veldrin::Save
