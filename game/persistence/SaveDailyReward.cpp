/*
 * Stores one number per world type: both directions build the same path from the scene prefix, and
 * each save writes a complete new record.
 */
#include "game/persistence/SaveDailyReward.h"

#include <memory>

#include "game/core/QualityManager.h"
#include "game/persistence/LoadSaveHelper.h"

namespace Veldrin::Save {

std::string SaveDailyReward::Path() {
    return "data" + QualityManager::prefixScene() + "/dailyReward";
}

int SaveDailyReward::LoadCollected() {
    const std::shared_ptr<SaveDailyReward> record = LoadSaveHelper::LoadOrDefault<SaveDailyReward>(
        Path(), Encipher::Yes,
        [](const std::filesystem::path& file) { LoadSaveHelper::Save(file, SaveDailyReward{}, xmlType); });
    // A null record gives 0, the same as a fresh one, so callers cannot tell them apart.
    return record ? record->Collected : 0;
}

void SaveDailyReward::SaveCollected(int shown) {
    SaveDailyReward record;
    record.Collected = shown;
    LoadSaveHelper::SaveWithBackup(Path(), record, xmlType, Encipher::Yes);
}

}  // namespace Veldrin::Save
