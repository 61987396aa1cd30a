/*
 * Gives tests a disposable folder and an engine that runs inside it. `SetUp` clears the singletons
 * and then builds the engine over the content root and the fixture's own data folder.
 * `restartEngine` repeats this on the same folder, so saved files carry over, and `TearDown`
 * undoes it before the folder goes.
 */
#include "tests/support/HeadlessFixture.h"

#include <atomic>
#include <fstream>
#include <random>

#include "engine/core/DataFolder.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"

namespace test {

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    std::random_device rd;
    // The random number separates test processes; the counter separates folders within one.
    path_ = std::filesystem::temp_directory_path() /
            ("island-test-" + std::to_string(rd()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error code overload reports failure without a filesystem exception, which must not leave
    // a destructor. Links are removed, not followed.
    std::filesystem::remove_all(path_, ec);
}

std::filesystem::path TempDir::write(std::string_view relative, std::string_view text) const {
    std::filesystem::path file = path_ / std::filesystem::path(std::string(relative));
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    return file;
}

void TempDir::linkContentWithout(std::string_view folder, std::string_view file) const {
    namespace fs = std::filesystem;
    const fs::path real = eng::Resources::contentRoot();
    for (const auto& entry : fs::directory_iterator(real)) {
        // With "scenes" and "SceneLoader.xml", other top-level entries become single links, while
        // "scenes" becomes a real folder with one link per remaining file.
        if (entry.path().filename() != folder) {
            fs::create_directory_symlink(entry.path(), path_ / entry.path().filename());
        }
    }
    fs::create_directories(path_ / folder);
    for (const auto& entry : fs::directory_iterator(real / folder)) {
        if (entry.path().filename() != file) {
            fs::create_symlink(entry.path(), path_ / folder / entry.path().filename());
        }
    }
}

void HeadlessTest::SetUp() {
    eng::Log::setQuiet(true);
    eng::Engine::resetSingletons();
    makeEngine();
}

void HeadlessTest::makeEngine() {
    eng::Engine::Options options;
    options.contentDir = contentDir();
    if (!options.contentDir) {
        options.contentDir = eng::Resources::contentRoot();
    }
    options.dataDir = data_.path();
    options.randomSeed = kSeed;
    options.deviceId = kDeviceId;
    engine_ = std::make_unique<eng::Engine>(options);
}

void HeadlessTest::restartEngine() {
    // The old engine is destroyed before the singletons are reset.
    engine_.reset();
    eng::Engine::resetSingletons();
    makeEngine();
}

void HeadlessTest::TearDown() {
    engine_.reset();
    eng::Engine::resetSingletons();
    eng::DataFolder::setRoot(std::nullopt);
    eng::Resources::setContentRoot({});
}

bool HeadlessTest::loadScene(std::string_view name) {
    std::string error;
    bool ok = engine_->scenes().LoadSceneNow(name, eng::LoadSceneMode::Single, &error);
    // A non-fatal check, because a fatal one cannot return from a `bool` function.
    EXPECT_TRUE(ok) << error;
    return ok;
}

}  // namespace test
