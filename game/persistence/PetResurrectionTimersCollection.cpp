/*
 * Loads, saves and deletes the resurrection timers through LoadSaveHelper, under a path that
 * follows the world type because Path() asks prefixScene() on each call.
 */
#include "game/persistence/PetResurrectionTimersCollection.h"

#include "game/core/QualityManager.h"
#include "game/persistence/LoadSaveHelper.h"

namespace Veldrin::Save {

std::string PetResurrectionTimersCollection::Path() {
    return "data" + QualityManager::prefixScene() + "/petResTimers";
}

void PetResurrectionTimersCollection::NewTestCollections(const std::filesystem::path& path) {
    // The record written here has no Timers at all, since the optional starts empty; readers must
    // test it before indexing a slot.
    LoadSaveHelper::Save(path, PetResurrectionTimersCollection{}, xmlType);
}

std::shared_ptr<PetResurrectionTimersCollection> PetResurrectionTimersCollection::LoadFromPersistentData() {
    return LoadSaveHelper::LoadOrDefault<PetResurrectionTimersCollection>(Path(), Encipher::Yes, &NewTestCollections);
}

void PetResurrectionTimersCollection::SaveTimers(const PetResurrectionTimersCollection& timers) {
    LoadSaveHelper::SaveWithBackup(Path(), timers, xmlType, Encipher::Yes);
}

void PetResurrectionTimersCollection::DeleteCurrentTimers() {
    LoadSaveHelper::DeleteFile(LoadSaveHelper::currentFile("data/petResTimers"));
}

}  // namespace Veldrin::Save
