/*
 * Works out the folders for saves, settings, state and cache, and creates a folder on request.
 * Each getter passes its three names to resolve(), which tries the root set by setRoot(), then the
 * XDG variable, then a default under the home folder. The root is the one piece of shared state,
 * guarded by a mutex and handed out by copy. Paths are computed anew on each call, so a changed
 * root or environment shows in the next one.
 */
#include "engine/core/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"

namespace eng {
namespace {

constexpr const char* kAppFolder = "island";

struct RootState {
    std::mutex mutex;
    std::optional<std::filesystem::path> root;
};

// Built on first use, so it also works when called while other globals are still being
// initialised.
RootState& rootState() {
    static RootState instance;
    return instance;
}

// XDG says a relative value is invalid and must be ignored, as must an empty one.
std::optional<std::filesystem::path> absoluteEnv(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
        return std::nullopt;
    }
    std::filesystem::path path(value);
    if (!path.is_absolute()) {
        return std::nullopt;
    }
    return path;
}

std::filesystem::path home() {
    if (auto fromEnv = absoluteEnv("HOME")) {
        return *fromEnv;
    }
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // A return of 0 with found still null means the user has no entry. pw_dir points into buffer,
    // so the return has to copy it into a path before buffer goes.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && std::filesystem::path(found->pw_dir).is_absolute()) {
        return found->pw_dir;
    }
    // Never fall back to the working directory: a folder of our own under the temporary one at least
    // keeps the files together.
    std::filesystem::path fallback =
        std::filesystem::temp_directory_path() / ("island-" + std::to_string(getuid()));
    // The getters may come here many times in a run; the warning is logged once.
    static std::once_flag warned;
    std::call_once(warned, [&] { Log::warning("no home folder found; using " + fallback.string()); });
    return fallback;
}

// With root /r, "config" gives /r/config, without the app folder. With no root and
// XDG_CONFIG_HOME=/c it gives /c/island, and with neither and HOME=/home/u,
// /home/u/.config/island.
std::filesystem::path resolve(const char* rootChild, const char* xdgVariable, const char* homeDefault) {
    {
        // The inner block drops the lock before the environment is read and home() may log.
        RootState& s = rootState();
        std::lock_guard lock(s.mutex);
        if (s.root) {
            return *s.root / rootChild;
        }
    }
    if (auto base = absoluteEnv(xdgVariable)) {
        return *base / kAppFolder;
    }
    return home() / homeDefault / kAppFolder;
}

}  // namespace

std::filesystem::path DataFolder::persistentDataPath() {
    return resolve("data", "XDG_DATA_HOME", ".local/share");
}

std::filesystem::path DataFolder::configPath() {
    return resolve("config", "XDG_CONFIG_HOME", ".config");
}

std::filesystem::path DataFolder::statePath() {
    return resolve("state", "XDG_STATE_HOME", ".local/state");
}

std::filesystem::path DataFolder::cachePath() {
    return resolve("cache", "XDG_CACHE_HOME", ".cache");
}

void DataFolder::setRoot(std::optional<std::filesystem::path> dir) {
    // An empty path counts as no root, like nullopt.
    if (dir && dir->empty()) {
        Log::warning("empty data folder given; using the XDG folders");
        dir.reset();
    }
    if (dir) {
        std::error_code ec;
        std::filesystem::path absolute = std::filesystem::absolute(*dir, ec);
        if (ec) {
            Log::error("cannot resolve data folder " + dir->string() + ": " + ec.message());
            // The earlier root stays in force when the new one can't be resolved.
            return;
        }
        // Made absolute now, so a later change of working directory doesn't move the files.
        // Normalising works on the text alone: /a/../b becomes /b without a look at the disk.
        dir = absolute.lexically_normal();
    }
    RootState& s = rootState();
    std::lock_guard lock(s.mutex);
    s.root = std::move(dir);
}

std::optional<std::filesystem::path> DataFolder::root() {
    RootState& s = rootState();
    std::lock_guard lock(s.mutex);
    return s.root;
}

bool DataFolder::ensure(const std::filesystem::path& folder) {
    if (!folder.is_absolute()) {
        Log::error("refusing to create relative folder '" + folder.string() + "' in the working directory");
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // The error code decides, not the return value, which is also false when the folder already
    // exists.
    if (ec) {
        Log::error("cannot create folder " + folder.string() + ": " + ec.message());
        return false;
    }
    // An existing file of that name is not the folder asked for.
    if (!std::filesystem::is_directory(folder, ec)) {
        Log::error("cannot create folder " + folder.string() + ": a file of that name is in the way");
        return false;
    }
    return true;
}

}  // namespace eng
