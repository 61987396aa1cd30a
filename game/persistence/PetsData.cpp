/*
 * Keeps the tamed pets of the running world type in one record; each load and save goes through
 * LoadSaveHelper on the path that Path() builds.
 */
#include "game/persistence/PetsData.h"

#include "game/core/QualityManager.h"
#include "game/persistence/LoadSaveHelper.h"

namespace Veldrin::Save {

std::string PetsData::Path() {
    return "data" + QualityManager::prefixScene() + "/pets_data";
}

void PetsData::NewTestCollections(const std::filesystem::path& path) {
    PetsData pets;
    // A plain PetsData has a null PetCollection, so the new file gets an empty table only because
    // one is made here.
    pets.PetCollection = std::make_shared<SavePlayerPetCollection>();
    LoadSaveHelper::Save(path, pets, xmlType);
}

std::shared_ptr<PetsData> PetsData::LoadFromPersistentData() {
    return LoadSaveHelper::LoadOrDefault<PetsData>(Path(), Encipher::Yes, &NewTestCollections);
}

void PetsData::SaveCurrentPets(const PetsData& pets) {
    LoadSaveHelper::SaveWithBackup(Path(), pets, xmlType, Encipher::Yes);
}

void PetsData::DeletePetsData() {
    // Both folders are named outright, so the world type now running does not matter.
    for (const char* folder : {"data", "data-Low"}) {
        std::string rel = std::string(folder) + "/pets_data";
        LoadSaveHelper::DeleteFile(LoadSaveHelper::currentFile(rel));
        LoadSaveHelper::DeleteFile(LoadSaveHelper::oldFile(rel));
    }
}

}  // namespace Veldrin::Save
