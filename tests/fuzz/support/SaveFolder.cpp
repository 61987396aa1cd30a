/*
 * Turns one fuzz input into files of a save folder and can then search a folder for given bytes.
 * The input is first cut into named parts whose bodies are views into it, so it must outlive them.
 * The parts are written in order, either as one record's files or as plainly named files, so a
 * repeated name keeps its last body. Both writers report the bytes after any enciphering, as they
 * were handed to the disk.
 */
#include "tests/fuzz/support/SaveFolder.h"

#include <algorithm>

#include "game/persistence/LoadSaveHelper.h"
#include "tests/fuzz/support/FuzzEngine.h"

namespace fuzz {

namespace {

namespace fs = std::filesystem;
using Veldrin::LoadSaveHelper;

// A file name that stays inside the folder: letters, digits, '_', '-' and '.', not starting with '.'.
std::optional<std::string> safeName(std::string_view name) {
    // Names have 1 to 64 characters. No slash is allowed, so a/b is refused, and the leading dot
    // rule shuts out the parent folder.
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

// A part's body as its file holds it: as written, or enciphered into one line as a save is.
std::string bytesOf(std::string_view body, bool encipher) {
    if (!encipher) {
        return std::string(body);
    }
    // If enciphering gives no value, the file gets just the newline.
    return LoadSaveHelper::EncryptData(body).value_or(std::string()) + "\n";
}

}  // namespace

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
    // Empty input still yields one empty current part. For ab, a newline, then a header, the mark
    // is 3 and the body is the first 2 characters, without the newline.
    if (marks.empty() || marks.front() != 0) {
        parts.push_back({"current", input.substr(0, marks.empty() ? input.size() : marks.front() - 1)});
    }
    for (std::size_t i = 0; i < marks.size(); ++i) {
        const std::size_t start = marks[i] + kMark.size();
        // The newline before the next header belongs to neither part. A header with nothing after
        // it has lineEnd equal to limit, hence an empty body.
        const std::size_t limit = i + 1 < marks.size() ? marks[i + 1] - 1 : input.size();
        const std::size_t lineEnd = std::min(input.find('\n', start), limit);
        const std::string_view body = lineEnd < limit ? input.substr(lineEnd + 1, limit - lineEnd - 1) : "";
        parts.push_back({std::string(input.substr(start, lineEnd - start)), body});
    }
    return parts;
}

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
        const std::string bytes = bytesOf(part.body, encipher);
        writeFile(file, bytes);
        // Compares paths, not part names, so for data/chests a part called chests.xml counts as
        // the current file too.
        if (file == current) {
            currentBytes = bytes;
        }
    }
    return currentBytes;
}

std::vector<std::pair<std::string, std::string>> writeFolder(const std::vector<Part>& parts,
                                                             const fs::path& folder) {
    fs::create_directories(folder);
    std::vector<std::pair<std::string, std::string>> written;
    for (const Part& part : parts) {
        std::string_view name = part.name;
        const bool encipher = name.ends_with('+');
        if (encipher) {
            name.remove_suffix(1);
        }
        const std::optional<std::string> safe = safeName(name);
        if (!safe) {
            continue;
        }
        std::string bytes = bytesOf(part.body, encipher);
        writeFile(folder / *safe, bytes);
        // The later file replaced the earlier one on disk, so the older entry goes too, leaving
        // one per name.
        std::erase_if(written, [&](const auto& file) { return file.first == *safe; });
        written.emplace_back(*safe, std::move(bytes));
    }
    return written;
}

bool someFileHolds(const fs::path& folder, const std::string& bytes) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        // Sizes are compared first so that only files of equal length are read; a folder that
        // cannot be opened gives false.
        if (entry.is_regular_file(ec) && entry.file_size(ec) == bytes.size() &&
            readFile(entry.path()) == bytes) {
            return true;
        }
    }
    return false;
}

}  // namespace fuzz
