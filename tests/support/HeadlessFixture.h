#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace test {

// A folder under the system's temporary folder, removed with everything in it at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    // Writes a file below the folder, creating its folders.
    std::filesystem::path write(std::string_view relative, std::string_view text) const;
    // Makes the folder a copy of the shipped content by links, without `folder/file` ("data",
    // "offer.xml"), which the test writes itself: writing through a link would change the shipped file.
    void linkContentWithout(std::string_view folder, std::string_view file) const;

private:
    std::filesystem::path path_;
};

// A headless engine on a virtual clock with a temporary data folder, a fixed device identifier and a
// seeded random source; the singletons of every layer are reset before and after each test.
class HeadlessTest : public ::testing::Test {
protected:
    static constexpr const char* kDeviceId = "0123456789abcdef0123456789abcdef";
    static constexpr std::uint32_t kSeed = 12345;

    void SetUp() override;
    void TearDown() override;

    // Where content is read from; the real content folder unless a test overrides it.
    virtual std::optional<std::filesystem::path> contentDir() const { return std::nullopt; }

    eng::Engine& engine() { return *engine_; }
    const std::filesystem::path& dataDir() const { return data_.path(); }
    // Drops the engine and starts a new one on the same data folder (a restart of the game).
    void restartEngine();

    void step(float seconds) { engine_->Step(seconds); }
    void frames(int count) { engine_->StepFrames(count); }
    bool loadScene(std::string_view name);

    eng::Log::Capture log;

private:
    void makeEngine();
    TempDir data_;
    std::unique_ptr<eng::Engine> engine_;
};

}  // namespace test
