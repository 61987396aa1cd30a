#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/DataFolder.h"
#include "tests/game/persistence/FileText.h"
#include "tests/support/HeadlessFixture.h"

namespace test {

// The quest files of the persistent data folder, as a new process finds them.
class QuestFileTest : public HeadlessTest {
protected:
    static std::filesystem::path dataFile(const std::string& name) {
        return eng::DataFolder::persistentDataPath() / "data" / (name + ".xml");
    }

    // A data folder holding only `text` as the file, read by a new process (the log captured anew).
    void restartWith(const std::filesystem::path& file, const std::string& text) {
        std::filesystem::remove_all(file.parent_path());
        writeFile(file, text);
        log.clear();
        restartEngine();
    }

    // The copies of the file set aside beside it ("<name>Corrupt<stamp>.xml").
    static std::vector<std::filesystem::path> setAside(const std::filesystem::path& file) {
        std::vector<std::filesystem::path> found;
        const std::string prefix = file.stem().string() + "Corrupt";
        for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
            if (entry.path().filename().string().starts_with(prefix)) {
                found.push_back(entry.path());
            }
        }
        return found;
    }
};

}  // namespace test
