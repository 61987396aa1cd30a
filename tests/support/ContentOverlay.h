#pragma once

#include <filesystem>
#include <string>

#include "engine/core/Resources.h"

namespace test {

// Fills `into` with links to the shipped content, all but `folder`/`file`, which the test writes itself.
inline void linkShippedContentExcept(const std::filesystem::path& into, const std::string& folder,
                                     const std::string& file) {
    namespace fs = std::filesystem;
    const fs::path real = eng::Resources::contentRoot();
    for (const auto& entry : fs::directory_iterator(real)) {
        if (entry.path().filename() != folder) {
            fs::create_directory_symlink(entry.path(), into / entry.path().filename());
        }
    }
    fs::create_directories(into / folder);
    for (const auto& entry : fs::directory_iterator(real / folder)) {
        if (entry.path().filename() != file) {
            fs::create_symlink(entry.path(), into / folder / entry.path().filename());
        }
    }
}

}  // namespace test
