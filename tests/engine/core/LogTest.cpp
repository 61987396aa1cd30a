/*
 * Exercises the log through its three outlets: captures in memory, a log file and standard error.
 * The log is shared by the whole process, so the fixture silences standard error before a test and
 * puts the outlets back afterwards. Most tests log a few lines under a capture and compare what it
 * kept.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/engine/core/TempDir.h"

namespace eng {
namespace {

class LogTest : public ::testing::Test {
protected:
    // Quiet silences standard error only; captures and the log file still get their lines.
    void SetUp() override { Log::setQuiet(true); }
    void TearDown() override {
        // A failed ASSERT leaves a test early, so the file is closed here even if the test did not
        // reach its own close.
        Log::closeFile();
        Log::setQuiet(false);
    }
};

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(LogTest, CaptureRecordsEachLevelAndText) {
    Log::Capture capture;
    Log::debug("probe debug");
    Log::info("probe info");
    Log::warning("probe warning");
    Log::error("probe error");

    std::vector<std::pair<Log::Level, std::string>> expected;
#ifndef NDEBUG
    // Debug lines are expected only in builds without NDEBUG.
    expected.emplace_back(Log::Level::Debug, "probe debug");
#endif
    expected.emplace_back(Log::Level::Info, "probe info");
    expected.emplace_back(Log::Level::Warning, "probe warning");
    expected.emplace_back(Log::Level::Error, "probe error");

    std::vector<std::pair<Log::Level, std::string>> got;
    for (const Log::Line& line : capture.lines()) {
        got.emplace_back(line.level, line.text);
    }
    EXPECT_EQ(got, expected);
    // The match is on part of a line: "be warn" lies inside "probe warning".
    EXPECT_TRUE(capture.contains("be warn"));
    EXPECT_FALSE(capture.contains("absent"));

    capture.clear();
    EXPECT_TRUE(capture.lines().empty());
    EXPECT_FALSE(capture.contains("probe"));
}

TEST_F(LogTest, BytesThatAreNotTextAreEscapedSoEveryLineStaysUtf8) {
    Log::Capture capture;
    // C3 opens a two-byte sequence but "(" cannot continue it, and ED A0 80 would encode a
    // surrogate, which UTF-8 forbids. Valid multi-byte text, tab and newline pass unchanged.
    const std::pair<std::string, std::string> cases[] = {
        {"name \xC3( from a damaged file", "name \\xC3( from a damaged file"},
        {"bell\x07 and \x1B[31m", "bell\\x07 and \\x1B[31m"},
        {"surrogate \xED\xA0\x80", "surrogate \\xED\\xA0\\x80"},
        {"kept: \xD0\xAF\xE8\xAA\x9E\ttab\nsecond line", "kept: \xD0\xAF\xE8\xAA\x9E\ttab\nsecond line"},
    };
    for (const auto& [text, logged] : cases) {
        capture.clear();
        Log::warning(text);
        ASSERT_EQ(capture.lines().size(), 1u);
        EXPECT_EQ(capture.lines()[0].text, logged);
    }
}

TEST_F(LogTest, CapturesNestAndDetachWhenDestroyed) {
    Log::Capture outer;
    {
        Log::Capture inner;
        Log::info("seen by both");
        EXPECT_TRUE(inner.contains("seen by both"));
    }
    Log::info("seen by outer");
    // One line from inside the inner scope and one from after it.
    ASSERT_EQ(outer.lines().size(), 2u);

    // Captures come and go often in tests; none may clash with or outlive another.
    for (int i = 0; i < 200; ++i) {
        Log::Capture shortLived;
        Log::info("round " + std::to_string(i));
        ASSERT_EQ(shortLived.lines().size(), 1u);
    }
    // The 2 earlier lines plus 200 rounds.
    EXPECT_EQ(outer.lines().size(), 202u);
}

TEST_F(LogTest, LinesFromManyThreadsAreAllRecordedWhole) {
    Log::Capture capture;
    constexpr int kThreads = 8;
    constexpr int kLines = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < kLines; ++i) {
                Log::info("thread " + std::to_string(t) + " line " + std::to_string(i));
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    // A set ignores the order in which threads interleave. The texts are all different, so a lost
    // line leaves fewer than 8 * 200 = 1600.
    std::set<std::string> texts;
    for (const Log::Line& line : capture.lines()) {
        texts.insert(line.text);
    }
    EXPECT_EQ(texts.size(), static_cast<size_t>(kThreads * kLines));
    EXPECT_TRUE(texts.count("thread 7 line 199"));
}

TEST_F(LogTest, FileGetsLinesUntilClosed) {
    test::TempDir dir;
    // The test creates neither "state" nor "logs", so setFile has to make them.
    std::filesystem::path file = dir / "state/logs/island.log";
    ASSERT_TRUE(Log::setFile(file));
    Log::info("into the file");
    Log::error("went wrong");
    Log::closeFile();
    Log::info("after closing");

    std::string text = readFile(file);
    // Only the end of the line is matched, so something may stand before the level tag.
    EXPECT_NE(text.find("[info] into the file\n"), std::string::npos) << text;
    EXPECT_NE(text.find("[error] went wrong\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("after closing"), std::string::npos) << text;
}

TEST_F(LogTest, SetFileReportsAFolderThatCannotBeMade) {
    test::TempDir dir;
    // The temporary stream closes at the end of this statement, so a plain file already stands
    // where setFile needs a folder.
    std::ofstream(dir / "blocker") << "a file, not a folder";
    Log::Capture capture;
    EXPECT_FALSE(Log::setFile(dir / "blocker/island.log"));
    // The failure is itself logged and names the path.
    EXPECT_TRUE(capture.contains("blocker"));
    Log::info("still logging");
    EXPECT_TRUE(capture.contains("still logging"));
}

TEST_F(LogTest, StandardErrorGetsShortLinesUnlessQuiet) {
    Log::setQuiet(false);
    ::testing::internal::CaptureStderr();
    Log::warning("loud");
    Log::setQuiet(true);
    Log::warning("hushed");
    // The whole output is compared, so nothing may precede the tag here, and "hushed" must be
    // missing.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[warning] loud\n");
}

}  // namespace
}  // namespace eng
