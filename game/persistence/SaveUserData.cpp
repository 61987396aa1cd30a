#include "game/persistence/SaveUserData.h"

#include "engine/core/DataFolder.h"
#include "engine/math/Random.h"
#include "game/core/BuildSettings.h"
#include "game/persistence/LoadSaveHelper.h"
#include "game/services/MyAnalytics.h"

namespace Veldrin::Save {

std::filesystem::path SaveUserData::_path() {
    return eng::DataFolder::persistentDataPath() / "user_data";
}

void SaveUserData::NewTestCollections(const std::filesystem::path& path) {
    SaveUserData data;
    if (BuildSettings::Market() == TargetMarket::IOS) {
        data.AbTest = ABTestVersion::IOS;
    } else {
        // From a source of its own: when the catalogue is first read (by the store at start-up, or by the
        // shop) must not shift the game's own rolls.
        data.AbTest = eng::Random::stream(1).nextInt(0, 2) == 0 ? ABTestVersion::A : ABTestVersion::B;
    }
    MyAnalytics::PlayerEnter(data.AbTest);
    LoadSaveHelper::Save(path, data, xmlType);
}

std::shared_ptr<SaveUserData> SaveUserData::LoadFromPersistentData() {
    return LoadSaveHelper::LoadOrDefault<SaveUserData>(kPath, Encipher::Yes, &NewTestCollections);
}

void SaveUserData::SaveCurrentUserData(const SaveUserData& data) {
    LoadSaveHelper::SaveWithBackup(kPath, data, xmlType, Encipher::Yes);
}

void SaveUserData::DeleteUserData() {
    LoadSaveHelper::DeleteFile(LoadSaveHelper::currentFile(kPath));
}

}  // namespace Veldrin::Save
