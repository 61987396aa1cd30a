/*
 * Writes files so that a crash does not leave a half-written one under the final name.
 * writeFileAtomically fills a temporary beside the target, syncs it, renames it over the target
 * and then syncs the folder; that order is what makes the result durable. The temporary's name has
 * a fixed shape, by which removeLeftoverTemporaries later recognises what an interrupted write
 * left. The syncs of files and folders pass through one counted helper, which also feeds the test
 * observer.
 */
#include "engine/core/AtomicWrite.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"

namespace eng {
namespace {

constexpr std::string_view kTempMarker = ".tmp-";
// mkostemp needs exactly six X at the end of its template. Building and recognising names share
// both constants, so they must change together.
constexpr std::size_t kTempSuffix = 6;  // the XXXXXX of mkostemp

std::atomic<std::uint64_t> fsyncs{0};

SyncObserver& syncObserver() {
    static SyncObserver observer;
    return observer;
}

// Counts failed attempts too, but the observer sees successes alone. As it does not run after a
// failure, errno is still that of fsync when the caller reads it.
int countedFsync(int fd, SyncKind kind, const std::filesystem::path& what) {
    fsyncs.fetch_add(1, std::memory_order_relaxed);
    int result = ::fsync(fd);
    if (result == 0 && syncObserver()) {
        syncObserver()(kind, what);
    }
    return result;
}

// Call it before anything else that may change errno.
std::string errnoText() {
    return std::error_code(errno, std::generic_category()).message();
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        // write may take fewer bytes than asked: after 100 of 300 the loop goes on with the other
        // 200. An interrupted call is simply repeated.
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// Write, fsync, close an open descriptor of `file`; it is closed in every case.
bool finishFile(int fd, const std::filesystem::path& file, std::string_view bytes, std::string& why) {
    const char* step = nullptr;
    if (!writeAll(fd, bytes)) {
        step = "write";
    } else if (countedFsync(fd, SyncKind::File, file) != 0) {
        step = "fsync";
    }
    if (step) {
        // The reason is composed before close, which could overwrite errno.
        why = std::string(step) + ": " + errnoText();
        ::close(fd);
        return false;
    }
    // close can report a write error that came late, so its result counts as well.
    if (::close(fd) != 0) {
        why = "close: " + errnoText();
        return false;
    }
    return true;
}

bool isTempLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

}  // namespace

std::uint64_t fsyncsIssued() {
    return fsyncs.load(std::memory_order_relaxed);
}

void setSyncObserverForTests(SyncObserver observer) {
    syncObserver() = std::move(observer);
}

bool writeFileSynced(const std::filesystem::path& file, std::string_view bytes, std::string& why) {
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = "cannot open: " + errnoText();
        return false;
    }
    return finishFile(fd, file, bytes, why);
}

bool syncFolder(const std::filesystem::path& folder, std::string& why) {
    // O_DIRECTORY makes the open fail if the path is not a folder.
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        why = "cannot open folder " + folder.string() + ": " + errnoText();
        return false;
    }
    bool synced = countedFsync(fd, SyncKind::Folder, folder) == 0;
    if (!synced) {
        why = "cannot sync folder " + folder.string() + ": " + errnoText();
    }
    ::close(fd);
    return synced;
}

bool writeFileAtomically(const std::filesystem::path& file, std::string_view bytes) {
    // Being in the target's folder keeps the rename within one file system, where it replaces the
    // name in a single step. mkostemp overwrites the X characters in this very string, so tempName
    // then holds the real name.
    std::string tempName = file.string() + std::string(kTempMarker) + std::string(kTempSuffix, 'X');
    int fd = ::mkostemp(tempName.data(), O_CLOEXEC);
    if (fd < 0) {
        Log::error("cannot write " + file.string() + ": cannot create a temporary file: " + errnoText());
        return false;
    }
    std::string why;
    if (!finishFile(fd, tempName, bytes, why)) {
        ::unlink(tempName.c_str());
        Log::error("cannot write " + file.string() + ": " + why);
        return false;
    }
    if (::rename(tempName.c_str(), file.c_str()) != 0) {
        // Saved before unlink can change errno.
        why = errnoText();
        ::unlink(tempName.c_str());
        Log::error("cannot write " + file.string() + ": rename: " + why);
        return false;
    }
    // The new contents are already in place, so a failure here is only worth a warning.
    std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    if (!syncFolder(folder, why)) {
        Log::warning("after writing " + file.string() + ": " + why);
    }
    return true;
}

bool isTemporaryOf(std::string_view name, std::string_view target) {
    // The length test comes first and keeps the later substr calls in range. For target "a.json" a
    // name must have 6 + 5 + 6 = 17 characters, as "a.json.tmp-Ab12Cd" has.
    if (name.size() != target.size() + kTempMarker.size() + kTempSuffix || !name.starts_with(target) ||
        name.substr(target.size(), kTempMarker.size()) != kTempMarker) {
        return false;
    }
    for (char c : name.substr(name.size() - kTempSuffix)) {
        if (!isTempLetter(c)) {
            return false;
        }
    }
    return true;
}

std::vector<std::filesystem::path> removeLeftoverTemporaries(
    const std::filesystem::path& folder, const std::function<bool(std::string_view target)>& ours) {
    // Collected first: the folder is not changed while it is being listed.
    std::vector<std::filesystem::path> found;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        std::string name = it->path().filename().string();
        // Such a name has no room for a target, and the subtraction below would wrap around.
        if (name.size() <= kTempMarker.size() + kTempSuffix) {
            continue;
        }
        std::string_view target(name.data(), name.size() - kTempMarker.size() - kTempSuffix);
        std::error_code typeError;
        // Names are checked before the file type is asked for. If the type cannot be read the test
        // gives false, and the file stays.
        if (isTemporaryOf(name, target) && ours(target) && it->is_regular_file(typeError)) {
            found.push_back(it->path());
        }
    }
    std::vector<std::filesystem::path> removed;
    for (const std::filesystem::path& file : found) {
        std::error_code removeError;
        if (std::filesystem::remove(file, removeError)) {
            removed.push_back(file);
            Log::info("removed " + file.string() + ", left by an interrupted write");
        } else if (removeError) {
            // A file that has already vanished gives false without an error; it is neither logged
            // nor returned.
            Log::warning("cannot remove the leftover " + file.string() + ": " + removeError.message());
        }
    }
    return removed;
}

std::filesystem::path firstFreeNumberedName(const std::filesystem::path& file, std::string_view suffix) {
    std::error_code error;
    for (int n = 1;; ++n) {
        std::filesystem::path name = file;
        // += joins text without a path separator: "save.json" with suffix ".bad" gives
        // "save.json.bad1", then "save.json.bad2".
        name += std::string(suffix) + std::to_string(n);
        if (!std::filesystem::exists(name, error)) {
            return name;
        }
    }
}

}  // namespace eng
