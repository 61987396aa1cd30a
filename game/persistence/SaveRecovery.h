#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "game/persistence/FileHashCache.h"
#include "game/persistence/SaveManifest.h"

namespace Veldrin {

// What a killed save, a power cut or a damaged disk left in one record folder, put right before the
// folder's first load or save in a process, so that the records read back as one whole save:
// - leftover temporaries of the atomic writer are removed (ours only, by their exact names);
// - without a manifest the folder is read as before (files of older versions or other tools), and
//   Temp copies, which no commit vouches for, are removed;
// - with one, a rotation the commit did not finish is rolled forward from the Temp copies whose hash
//   the manifest names, other Temp copies are removed, and when a record's current copy is not the
//   one its manifest names (damaged, or gone without a Temp copy) the previous generation is put back
//   for all records together. The newer copies are set aside, never deleted. When the previous
//   generation is not whole either, the damaged records leave the manifest and each falls back on
//   its own (current, else Old, else its default).
// Afterwards the manifest on disk describes the files on disk.
class SaveRecovery {
public:
    SaveRecovery() = delete;

    // The folder's manifest after recovery; nothing when the folder has none.
    static std::optional<SaveManifest> recover(const std::filesystem::path& folder, FileHashCache& hashes);

    // Before the folders of `parent` are recovered: a joint manifest there (SaveJointManifest) is a save
    // across them that committed but was cut short; each folder whose own manifest is older gets its
    // manifest from it, so that recovering the folder then finishes that save. The folders whose
    // manifest it wrote; the joint manifest is gone afterwards.
    static std::vector<std::filesystem::path> recoverJoint(const std::filesystem::path& parent);
};

}  // namespace Veldrin
