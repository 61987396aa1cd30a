#include "app/ContentFolder.h"

#include <cstdlib>
#include <system_error>

#include "engine/core/Resources.h"

namespace fs = std::filesystem;

namespace {

// The document every content folder has; a folder without it is not the game's content.
constexpr const char* kScenesDocument = "data/scenes.xml";

bool holdsScenes(const fs::path& folder) {
    std::error_code ec;
    return fs::is_regular_file(folder / kScenesDocument, ec);
}

// Where `cmake --install` puts the content, relative to the binary it puts in bin/.
std::optional<fs::path> installedContent() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) {
        return std::nullopt;
    }
    fs::path folder = (exe.parent_path().parent_path() / "share" / "island" / "content").lexically_normal();
    return holdsScenes(folder) ? std::optional(folder) : std::nullopt;
}

}  // namespace

std::optional<fs::path> chooseContentFolder(std::string& error) {
    const char* env = std::getenv("ISLAND_CONTENT_DIR");
    if (!env || !*env) {
        if (auto installed = installedContent()) {
            eng::Resources::setContentRoot(*installed);
        }
    }
    const fs::path folder = eng::Resources::contentRoot();
    const std::string source = env && *env ? " (from ISLAND_CONTENT_DIR)" : "";
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        error = "the content folder " + folder.string() + source + " does not exist";
        return std::nullopt;
    }
    if (!holdsScenes(folder)) {
        error = "the content folder " + folder.string() + source + " has no " + kScenesDocument;
        return std::nullopt;
    }
    return folder;
}
