#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "game/persistence/SaveManifest.h"

namespace Veldrin {

// One save across sibling record folders (in the pixel world the wallet is in data/ and the bag in
// data-Low/) commits through this file in their parent: it holds the next manifest of every folder,
// and writing it atomically is the commit. Then each folder's own manifest is written from it, the
// records rotate, and it is removed. A start that finds it writes each folder's manifest from it,
// unless the folder's own manifest is of that generation or a later one (then it outlived its save,
// as when its removal never reached the disk), and removes it.
//
//     island joint save manifest 1
//     folder data
//     island save manifest 1
//     generation 12
//     record <sha256> <sha256 or -> balance
//     end
//     folder data-Low
//     ...
//     end
//     end
class SaveJointManifest {
public:
    static constexpr std::string_view kFileName = "joint_manifest";
    static constexpr int kVersion = 1;

    // Each folder's next manifest, by the folder's name in the parent.
    std::map<std::string, SaveManifest, std::less<>> folders;

    std::string text() const;
    // Nothing, with the line and the fault in `why`, when the text is not one this game reads.
    static std::optional<SaveJointManifest> parse(std::string_view text, std::string& why);
    // Nothing when `parent` has none (`why` empty) or it does not read.
    static std::optional<SaveJointManifest> read(const std::filesystem::path& parent, std::string& why);
    // Replaces the file atomically; false (logged) when it cannot.
    bool write(const std::filesystem::path& parent) const;

    static std::filesystem::path fileIn(const std::filesystem::path& parent);
};

}  // namespace Veldrin
