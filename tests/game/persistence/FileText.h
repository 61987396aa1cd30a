#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace test {

// A file's bytes; empty when it cannot be read.
inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Replaces the file with `text`, creating its folders: damage done by hand.
inline void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// A checked-in file under tests/game/persistence/fixtures; the test fails when it is missing or empty.
inline std::string fixtureText(const std::string& relative) {
    const auto file = std::filesystem::path(ISLAND_SOURCE_DIR) / "tests/game/persistence/fixtures" / relative;
    std::string text = readFile(file);
    EXPECT_FALSE(text.empty()) << "missing fixture " << file;
    return text;
}

}  // namespace test
