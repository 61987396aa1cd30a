/*
 * Checks where the game's data, config, state and cache folders lie: under the XDG variables,
 * under their defaults in the home folder, or under one root set by the program. The root is
 * static state in DataFolder and the variables belong to the process, so the fixture sets both to
 * a known start around each test. A temporary folder stands in for the home folder.
 */
#include "engine/core/DataFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "tests/engine/core/ScopedEnv.h"
#include "tests/engine/core/TempDir.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setQuiet(true);
        // The root outlives a test, so it is cleared before as well as after; a leftover root
        // would override the variables under test.
        DataFolder::setRoot(std::nullopt);
    }
    void TearDown() override {
        DataFolder::setRoot(std::nullopt);
        Log::setQuiet(false);
    }

    // Must be declared before homeEnv_, whose initialiser reads its path.
    test::TempDir home_;
    test::ScopedEnv homeEnv_{"HOME", home_.path().string()};
    // Unset here so that values from the developer's own session can't change the expected
    // defaults.
    test::ScopedEnv dataEnv_{"XDG_DATA_HOME", std::nullopt};
    test::ScopedEnv configEnv_{"XDG_CONFIG_HOME", std::nullopt};
    test::ScopedEnv stateEnv_{"XDG_STATE_HOME", std::nullopt};
    test::ScopedEnv cacheEnv_{"XDG_CACHE_HOME", std::nullopt};
};

TEST_F(DataFolderTest, FollowsXdgVariablesAndIgnoresEmptyOrRelativeOnes) {
    struct Folder {
        const char* variable;
        std::function<fs::path()> get;
        const char* homeDefault;
    };
    // Each getter is paired with its variable and with the default folder used below HOME.
    const Folder folders[] = {
        {"XDG_DATA_HOME", DataFolder::persistentDataPath, ".local/share"},
        {"XDG_CONFIG_HOME", DataFolder::configPath, ".config"},
        {"XDG_STATE_HOME", DataFolder::statePath, ".local/state"},
        {"XDG_CACHE_HOME", DataFolder::cachePath, ".cache"},
    };
    for (const Folder& folder : folders) {
        const fs::path fallback = home_.path() / folder.homeDefault / "island";
        const struct {
            std::optional<std::string> value;
            fs::path expected;
        } cases[] = {
            {"/srv/xdg", "/srv/xdg/island"},
            {std::nullopt, fallback},
            {"", fallback},
            {"relative/xdg", fallback},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(folder.variable) + "=" + c.value.value_or("<unset>"));
            // Set anew for each case, so the getter has to read the environment at the call; a
            // path remembered from an earlier case would fail the next one.
            test::ScopedEnv env(folder.variable, c.value);
            EXPECT_EQ(folder.get(), c.expected);
        }
    }
}

TEST_F(DataFolderTest, RootPutsAllThreeUnderOneFolderUntilReset) {
    // Set to show that the root wins over the variable, and that the variable counts again once
    // the root is reset.
    test::ScopedEnv data("XDG_DATA_HOME", "/srv/xdg-data");
    test::TempDir root;
    DataFolder::setRoot(root.path());
    EXPECT_EQ(DataFolder::persistentDataPath(), root / "data");
    EXPECT_EQ(DataFolder::configPath(), root / "config");
    EXPECT_EQ(DataFolder::statePath(), root / "state");
    EXPECT_EQ(DataFolder::cachePath(), root / "cache");

    // A relative --data-dir is pinned to the working directory of the moment.
    DataFolder::setRoot(fs::path("portable"));
    EXPECT_EQ(DataFolder::configPath(), fs::current_path() / "portable/config");

    DataFolder::setRoot(std::nullopt);
    EXPECT_EQ(DataFolder::persistentDataPath(), fs::path("/srv/xdg-data/island"));
    EXPECT_EQ(DataFolder::configPath(), home_ / ".config/island");
}

TEST_F(DataFolderTest, GettersCreateNothingWhileEnsureMakesTheFolder) {
    test::TempDir root;
    // The root itself doesn't exist yet, so a getter that created its folder would be caught by
    // the check below.
    DataFolder::setRoot(root / "portable");
    const fs::path saves = DataFolder::persistentDataPath() / "saves";
    DataFolder::configPath();
    DataFolder::statePath();
    EXPECT_FALSE(fs::exists(root / "portable"));

    EXPECT_TRUE(DataFolder::ensure(saves));
    EXPECT_TRUE(fs::is_directory(saves));
    // A folder that is already there counts as success, so callers may call this before each
    // write.
    EXPECT_TRUE(DataFolder::ensure(saves));
}

TEST_F(DataFolderTest, EnsureReportsWhatStopsIt) {
    test::TempDir root;
    // The temporary stream closes at the end of this statement, so the file is on disk before
    // ensure meets it.
    std::ofstream(root / "taken") << "a file";
    Log::Capture capture;

    EXPECT_FALSE(DataFolder::ensure(root / "taken"));
    // A regular file stands where a parent folder is needed, so nothing can be made below it.
    EXPECT_FALSE(DataFolder::ensure(root / "taken/below"));
    EXPECT_TRUE(capture.contains((root / "taken").string()));

    // Relative paths are refused outright, and the last check shows that nothing was created in
    // the working directory.
    EXPECT_FALSE(DataFolder::ensure("relative/folder"));
    EXPECT_TRUE(capture.contains("relative/folder"));
    EXPECT_FALSE(fs::exists("relative"));
}

}  // namespace
}  // namespace eng
