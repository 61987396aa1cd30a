#pragma once

#include <filesystem>
#include <optional>

namespace eng {

// Where the game keeps its files, after the XDG base directories:
// saves under the data folder, preferences under the config folder, logs under the state folder,
// files that can be made again (built navigation meshes) under the cache folder.
// The getters only compute paths; folders are made by ensure().
class DataFolder {
public:
    DataFolder() = delete;

    // $XDG_DATA_HOME/island, else ~/.local/share/island.
    static std::filesystem::path persistentDataPath();
    // $XDG_CONFIG_HOME/island, else ~/.config/island.
    static std::filesystem::path configPath();
    // $XDG_STATE_HOME/island, else ~/.local/state/island.
    static std::filesystem::path statePath();
    // $XDG_CACHE_HOME/island, else ~/.cache/island.
    static std::filesystem::path cachePath();

    // With a folder, the four become dir/data, dir/config, dir/state and dir/cache (a relative folder is
    // taken against the current one, once, here). With nullopt, back to the XDG folders.
    static void setRoot(std::optional<std::filesystem::path> dir);
    static std::optional<std::filesystem::path> root();

    // Creates `folder` and its parents. Returns false, and logs why, on failure.
    static bool ensure(const std::filesystem::path& folder);
};

}  // namespace eng
