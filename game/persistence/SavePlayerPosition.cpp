/*
 * Keeps the player's pose in an enciphered record whose path is rebuilt from the scene prefix on
 * each call. Loading passes NewTestCollections along as the maker of a default record, while
 * saving goes through the backup variant.
 */
#include "game/persistence/SavePlayerPosition.h"

#include "game/core/QualityManager.h"
#include "game/persistence/LoadSaveHelper.h"

namespace Veldrin::Save {

std::string SavePlayerPosition::Path() {
    return "data" + QualityManager::prefixScene() + "/player_position";
}

void SavePlayerPosition::NewTestCollections(const std::filesystem::path& path) {
    LoadSaveHelper::Save(path, SavePlayerPosition{}, xmlType);
}

std::shared_ptr<SavePlayerPosition> SavePlayerPosition::LoadFromPersistentData() {
    return LoadSaveHelper::LoadOrDefault<SavePlayerPosition>(Path(), Encipher::Yes, &NewTestCollections);
}

void SavePlayerPosition::SaveCurrentPosition(const SavePlayerPosition& position) {
    LoadSaveHelper::SaveWithBackup(Path(), position, xmlType, Encipher::Yes);
}

}  // namespace Veldrin::Save
