#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Veldrin {

// The small plain-text file beside the records of one folder that says which bytes make the last
// committed save: a generation number and, per record, the SHA-256 of its current copy and of the
// copy that stood for it in the generation before. Writing it atomically is the commit of a save.
//
//     island save manifest 1
//     generation 12
//     record <sha256 of items.xml> <sha256 of the copy before, or -> items
//     end
//
// A record is named by its file name without ".xml"; its copies are name.xml, nameOld.xml and
// nameTemp.xml. Hashes are 64 hex digits over the file's bytes as stored (the enciphered line).
class SaveManifest {
public:
    static constexpr std::string_view kFileName = "manifest";
    static constexpr int kVersion = 1;

    struct Entry {
        std::string current;
        std::string previous;  // empty: the record had no copy before
    };

    std::uint64_t generation = 0;
    std::map<std::string, Entry, std::less<>> records;

    std::string text() const;
    // Nothing, with the line and the fault in `why`, when the text is not a manifest this game reads.
    static std::optional<SaveManifest> parse(std::string_view text, std::string& why);

    // Reads the manifest of `folder`: nothing when it has none (`why` empty) or it does not read.
    static std::optional<SaveManifest> read(const std::filesystem::path& folder, std::string& why);
    // The text of a file of this kind: nothing when it is missing (`why` empty) or cannot be read.
    static std::optional<std::string> textOf(const std::filesystem::path& file, std::string& why);
    // Replaces the manifest of `folder` atomically; false (logged) when it cannot.
    bool write(const std::filesystem::path& folder) const;

    static std::filesystem::path fileIn(const std::filesystem::path& folder);
    static std::filesystem::path currentOf(const std::filesystem::path& folder, std::string_view name);
    static std::filesystem::path oldOf(const std::filesystem::path& folder, std::string_view name);
    static std::filesystem::path tempOf(const std::filesystem::path& folder, std::string_view name);
    // The record a current copy belongs to ("items" for .../items.xml); nothing for other names.
    static std::optional<std::string> recordOf(const std::filesystem::path& currentFile);
};

}  // namespace Veldrin
