#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// Writes `bytes` to `file` (created or truncated), fsyncs and closes it: the bytes are on disk before
// anyone renames the file into place. False, with the reason in `why`, on failure.
bool writeFileSynced(const std::filesystem::path& file, std::string_view bytes, std::string& why);

// fsync of a folder: without it a rename or a new name in it may not survive a power cut.
// False, with the reason in `why`, on failure.
bool syncFolder(const std::filesystem::path& folder, std::string& why);

// How many fsyncs of files and folders the three functions here have issued in this process
// (benchmarks report it per save).
std::uint64_t fsyncsIssued();

// Tests: sees each fsync of the functions here, once it has succeeded, with what was synced. The
// order of file syncs, renames and folder syncs is what survives a power cut, and no in-process
// check of the files sees it. Empty to stop; main thread only, like the saves.
enum class SyncKind { File, Folder };
using SyncObserver = std::function<void(SyncKind kind, const std::filesystem::path& what)>;
void setSyncObserverForTests(SyncObserver observer);

// Replaces `file` with `bytes` so that a crash at any moment leaves either the old or the new
// contents: a temporary file beside it (`<name>.tmp-XXXXXX`), fsync, rename over the old one, fsync
// of the folder. The folder must exist. Returns false, and logs why, on failure; the old file is then
// untouched.
bool writeFileAtomically(const std::filesystem::path& file, std::string_view bytes);

// The first "<file><suffix>N" (N = 1, 2, ...) that does not exist yet: a copy set aside there never
// overwrites one an earlier damage left.
std::filesystem::path firstFreeNumberedName(const std::filesystem::path& file, std::string_view suffix);

// True when `name` is a temporary of writeFileAtomically for the file named `target`:
// exactly `<target>.tmp-` and six letters or digits.
bool isTemporaryOf(std::string_view name, std::string_view target);

// Removes the temporaries of writeFileAtomically that a killed process left in `folder`, for the
// target names `ours` accepts; any other file stays. Logs and returns what it removed.
std::vector<std::filesystem::path> removeLeftoverTemporaries(
    const std::filesystem::path& folder, const std::function<bool(std::string_view target)>& ours);

}  // namespace eng
