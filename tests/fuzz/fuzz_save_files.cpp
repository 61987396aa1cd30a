// Save files on disk, read through the game's own load path for one record type.
//
// Input: a selector byte (the record type), then the files of that record's folder as parts:
//
//     --- current+
//     <?xml version="1.0"?><chests>...</chests>
//     --- old
//     <one Base64 line as it is on disk>
//
// "current", "old" and "temp" are the record's own files ({rel}.xml, {rel}Old.xml, {rel}Temp.xml);
// any other name is a file of that name in the record's folder (so whatever else the store keeps
// there, a manifest say, is read as the load path reads it). A name ending in "+" has its body
// enciphered with this device's key before it is written, so that mutations reach the document
// reader and not only the cipher. Text before the first part is the current file's body.
//
// What must hold: the load returns a record that survives a write and a read, and the bytes of the
// current copy are still in some file of the folder afterwards (an unreadable copy is set aside, never
// deleted).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/DataFolder.h"
#include "game/persistence/LoadSaveHelper.h"
#include "tests/fuzz/support/FuzzEngine.h"
#include "tests/fuzz/support/SaveRecords.h"

namespace {

namespace fs = std::filesystem;
using Veldrin::LoadSaveHelper;

struct Part {
    std::string name;
    std::string_view body;
};

std::vector<Part> splitParts(std::string_view input) {
    constexpr std::string_view kMark = "--- ";
    std::vector<std::size_t> marks;  // where each header line starts
    if (input.starts_with(kMark)) {
        marks.push_back(0);
    }
    for (std::size_t at = input.find("\n--- "); at != std::string_view::npos;
         at = input.find("\n--- ", at + 1)) {
        marks.push_back(at + 1);
    }
    std::vector<Part> parts;
    if (marks.empty() || marks.front() != 0) {
        parts.push_back({"current", input.substr(0, marks.empty() ? input.size() : marks.front() - 1)});
    }
    for (std::size_t i = 0; i < marks.size(); ++i) {
        const std::size_t start = marks[i] + kMark.size();
        const std::size_t limit = i + 1 < marks.size() ? marks[i + 1] - 1 : input.size();
        const std::size_t lineEnd = std::min(input.find('\n', start), limit);
        const std::string_view body = lineEnd < limit ? input.substr(lineEnd + 1, limit - lineEnd - 1) : "";
        parts.push_back({std::string(input.substr(start, lineEnd - start)), body});
    }
    return parts;
}

// A file name that stays inside the folder: letters, digits, '_', '-' and '.', not starting with '.'.
std::optional<std::string> safeName(std::string_view name) {
    if (name.empty() || name.size() > 64 || name.front() == '.') {
        return std::nullopt;
    }
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                  c == '-' || c == '.';
        if (!ok) {
            return std::nullopt;
        }
    }
    return std::string(name);
}

// Writes the parts as files; the bytes the current file got, when it got any.
std::optional<std::string> writeParts(const std::vector<Part>& parts, std::string_view rel) {
    const fs::path current = LoadSaveHelper::currentFile(rel);
    const fs::path folder = current.parent_path();
    fs::create_directories(folder);
    std::optional<std::string> currentBytes;
    for (const Part& part : parts) {
        std::string_view name = part.name;
        const bool encipher = name.ends_with('+');
        if (encipher) {
            name.remove_suffix(1);
        }
        fs::path file;
        if (name == "current") {
            file = current;
        } else if (name == "old") {
            file = LoadSaveHelper::oldFile(rel);
        } else if (name == "temp") {
            file = LoadSaveHelper::tempFile(rel);
        } else if (auto safe = safeName(name)) {
            file = folder / *safe;
        } else {
            continue;
        }
        std::string bytes(part.body);
        if (encipher) {
            bytes = LoadSaveHelper::EncryptData(part.body).value_or(std::string()) + "\n";
        }
        fuzz::writeFile(file, bytes);
        if (file == current) {
            currentBytes = bytes;
        }
    }
    return currentBytes;
}

bool someFileHolds(const fs::path& folder, const std::string& bytes) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (entry.is_regular_file(ec) && entry.file_size(ec) == bytes.size() &&
            fuzz::readFile(entry.path()) == bytes) {
            return true;
        }
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::engine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::uint8_t selector = fuzz::takeSelector(data, size);
    const std::vector<Part> parts = splitParts(fuzz::text(data, size));
    const fs::path saves = eng::DataFolder::persistentDataPath();
    fuzz::withRecordType(selector, [&]<class T>() {
        const std::string rel = fuzz::recordPath<T>();
        const fs::path folder = LoadSaveHelper::currentFile(rel).parent_path();
        std::error_code ec;
        fs::remove_all(saves, ec);
        const std::optional<std::string> currentBytes = writeParts(parts, rel);
        std::shared_ptr<T> record = T::LoadFromPersistentData();
        if (record) {
            fuzz::checkRoundTrip(*record);
        }
        if (currentBytes && !someFileHolds(folder, *currentBytes)) {
            std::fprintf(stderr, "the load lost the current copy of %s\n", rel.c_str());
            std::abort();
        }
    });
    return 0;
}
