// Save files on disk, read through the game's own load path for one record type.
//
// Input: a selector byte (the record type), then the files of that record's folder as parts (see
// tests/fuzz/support/SaveFolder.h):
//
//     --- current+
//     <?xml version="1.0"?><chests>...</chests>
//     --- old
//     <one Base64 line as it is on disk>
//
// What must hold: the load returns a record that survives a write and a read, and the bytes of the
// current copy are still in some file of the folder afterwards (an unreadable copy is set aside, never
// deleted).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/DataFolder.h"
#include "game/persistence/LoadSaveHelper.h"
#include "tests/fuzz/support/FuzzEngine.h"
#include "tests/fuzz/support/SaveFolder.h"
#include "tests/fuzz/support/SaveRecords.h"

namespace {

namespace fs = std::filesystem;
using Veldrin::LoadSaveHelper;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::engine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::uint8_t selector = fuzz::takeSelector(data, size);
    const std::vector<fuzz::Part> parts = fuzz::splitParts(fuzz::text(data, size));
    const fs::path saves = eng::DataFolder::persistentDataPath();
    fuzz::withRecordType(selector, [&]<class T>() {
        const std::string rel = fuzz::recordPath<T>();
        const fs::path folder = LoadSaveHelper::currentFile(rel).parent_path();
        std::error_code ec;
        fs::remove_all(saves, ec);
        const std::optional<std::string> currentBytes = fuzz::writeParts(parts, rel);
        std::shared_ptr<T> record = T::LoadFromPersistentData();
        if (record) {
            fuzz::checkRoundTrip(*record);
        }
        if (currentBytes && !fuzz::someFileHolds(folder, *currentBytes)) {
            std::fprintf(stderr, "the load lost the current copy of %s\n", rel.c_str());
            std::abort();
        }
    });
    return 0;
}
