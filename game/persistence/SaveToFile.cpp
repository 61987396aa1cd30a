/*
 * Writes text files by way of an atomic replace, so a reader does not meet a half-written file.
 * Save gives up without writing when its folder cannot be ensured; SaveOnPath expects the folder
 * to exist.
 */
#include "game/persistence/SaveToFile.h"

#include "engine/core/AtomicWrite.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"

namespace TRV::Utils {

void SaveToFile::Save(const std::string& fileName, const std::string& content) {
    std::filesystem::path folder = eng::DataFolder::persistentDataPath() / "iap";
    if (!eng::DataFolder::ensure(folder)) {
        return;
    }
    SaveOnPath(folder / (fileName + ".txt"), content);
}

void SaveToFile::SaveOnPath(const std::filesystem::path& pathFull, const std::string& content) {
    eng::Log::info("Start save " + pathFull.string());
    eng::writeFileAtomically(pathFull, content + "\n");
}

}  // namespace TRV::Utils
