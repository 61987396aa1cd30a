/*
 * Checks the outlet that writes analytics events as JSON, one line each, to a file. FormatLine is
 * tested alone for order, escaping and time; Send is tested through the file it leaves behind and,
 * when writing fails, through the captured log. The clock is passed in as a function that returns
 * a fixed time, so whole lines can be compared byte for byte.
 */
#include "platform/services/JsonLinesAnalyticsOutlet.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "tests/support/HeadlessFixture.h"

namespace {

using namespace std::chrono;
using plat::JsonLinesAnalyticsOutlet;

system_clock::time_point at(long long millis) {
    return system_clock::time_point(milliseconds(millis));
}

// Binary mode keeps the line ends as written. A file that cannot be opened reads as empty text, so
// a missing file fails the comparison and does not throw.
std::string read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(JsonLinesAnalyticsOutletTest, ALineKeepsTheParameterOrderAndEscapesItsTexts) {
    struct Case {
        const char* what;
        std::string event;
        plat::AnalyticsParameters params;
        long long millis;
        const char* line;
    };
    // In the first case a sorted map would put count before item. At -1 ms the time must round
    // down: cutting toward zero would leave second 0 with -1 ms, where 23:59:59.999 of the day
    // before is right. The byte 0xff becomes the three bytes of U+FFFD, while a valid two-byte
    // letter passes unchanged. The literals are split before the e because a hex escape would
    // otherwise swallow it as another digit.
    const Case cases[] = {
        {"order given, not sorted",
         "CURRENCY_SOFT_RECIEVED",
         {{"item", "Axe"}, {"count", "250"}, {"place", "Shop"}},
         1'800'000'000'250,
         R"({"event":"CURRENCY_SOFT_RECIEVED","params":{"item":"Axe","count":"250","place":"Shop"},)"
         R"("time":"2027-01-15T08:00:00.250Z"})"},
        {"no parameters",
         "NEWS_VIEWED",
         {},
         0,
         R"({"event":"NEWS_VIEWED","params":{},"time":"1970-01-01T00:00:00.000Z"})"},
        {"quotes, back slashes, new lines and control characters",
         "E",
         {{"id", "a\"b\\c\nd\x01"}},
         999,
         R"({"event":"E","params":{"id":"a\"b\\c\nd\u0001"},"time":"1970-01-01T00:00:00.999Z"})"},
        {"text that is not UTF-8 is replaced, not refused",
         "E",
         {{"id",
           "Ax\xff"
           "e"},
          {"ok", "\xc3\xa9"}},
         -1,
         "{\"event\":\"E\",\"params\":{\"id\":\"Ax\xef\xbf\xbd"
         "e\",\"ok\":\"\xc3\xa9\"},"
         "\"time\":\"1969-12-31T23:59:59.999Z\"}"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JsonLinesAnalyticsOutlet::FormatLine(c.event, c.params, at(c.millis)), c.line) << c.what;
    }
}

TEST(JsonLinesAnalyticsOutletTest, EventsAreAppendedALineEachToAFileInAFolderMadeOnTheFirstOne) {
    test::TempDir dir;
    // Two folder levels are missing, so making only the last one would not do.
    const auto file = dir.path() / "state" / "deeper" / "analytics.jsonl";
    {
        JsonLinesAnalyticsOutlet first(file, [] { return at(0); });
        first.Send("A", {{"k", "1"}});
    }
    JsonLinesAnalyticsOutlet again(file, [] { return at(0); });  // a later run appends
    again.Send("B", {});
    // Read while the second outlet still lives, so Send must have brought its line to the file by
    // the time it returns.
    EXPECT_EQ(read(file), R"({"event":"A","params":{"k":"1"},"time":"1970-01-01T00:00:00.000Z"})"
                          "\n"
                          R"({"event":"B","params":{},"time":"1970-01-01T00:00:00.000Z"})"
                          "\n");
}

TEST(JsonLinesAnalyticsOutletTest, AFileThatCannotBeWrittenCostsOneLogLineAndTheGameGoesOn) {
    test::TempDir dir;
    struct Case {
        const char* what;
        std::filesystem::path file;
        // block is called in every case and must hold a function, if an empty one. An empty
        // unblock marks a case that cannot be mended and ends after the log checks.
        std::function<void()> block, unblock;
    };
    const std::filesystem::path readOnly = dir.path() / "read-only";
    const std::filesystem::path inTheWay = dir.path() / "in-the-way";
    const Case cases[] = {
        {"a read-only folder", readOnly / "analytics.jsonl",
         [&] {
             std::filesystem::create_directories(readOnly);
             std::filesystem::permissions(
                 readOnly, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
         },
         [&] { std::filesystem::permissions(readOnly, std::filesystem::perms::owner_all); }},
        {"a file where the folder should be", inTheWay / "analytics.jsonl",
         [&] { dir.write("in-the-way", "x"); }, [&] { std::filesystem::remove(inTheWay); }},
        // Read-only for the superuser too, so that this runs wherever the tests do.
        {"a folder of the kernel's", "/proc/self/analytics.jsonl", [] {}, {}},
    };
    for (const Case& c : cases) {
        if (geteuid() == 0 && c.file.parent_path() == readOnly) {
            continue;  // permissions do not stop the superuser
        }
        c.block();
        eng::Log::Capture log;
        JsonLinesAnalyticsOutlet outlet(c.file, [] { return at(0); });
        // Two events are lost but one warning is expected, so a long failure does not fill the
        // log.
        outlet.Send("LOST_1", {});
        outlet.Send("LOST_2", {});
        ASSERT_EQ(log.lines().size(), 1u) << c.what;
        EXPECT_EQ(log.lines()[0].level, eng::Log::Level::Warning) << c.what;
        EXPECT_TRUE(log.contains(c.file.string())) << c.what;

        if (!c.unblock) {
            continue;
        }
        c.unblock();  // writing works again: the next event goes out
        outlet.Send("KEPT", {});
        // Only KEPT is in the file: the lost events were dropped, not held back for later. In the
        // second case the same outlet also has to make the folder now that nothing is in its way.
        EXPECT_EQ(read(c.file), R"({"event":"KEPT","params":{},"time":"1970-01-01T00:00:00.000Z"})"
                                "\n")
            << c.what;
        EXPECT_EQ(log.lines().size(), 1u) << c.what;
    }
}

}  // namespace
