/*
 * Checks how splitCsv turns a text into rows of cells, each case pairing a text with the whole
 * table it must give. Quoting is judged per cell, and a line break ends a row even inside quotes.
 * An unterminated quote makes the splitter log a complaint, so the log is silenced around the
 * calls, and a second test reads that complaint through a capture.
 */
#include "platform/text/Csv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace plat {
namespace {

using Table = std::vector<std::vector<std::string>>;

TEST(CsvTest, SplitsByTheTableRules) {
    const struct {
        const char* what;
        const char* text;
        // An empty text is one row with one empty cell, and a final line break opens another such
        // row, so "a,b\n" gives {a, b} and then {""}.
        Table table;
    } cases[] = {
        {"plain cells", "key,RU,EN", {{"key", "RU", "EN"}}},
        {"empty text", "", {{""}}},
        {"empty cells", ",a,,", {{"", "a", "", ""}}},
        {"final line break", "a,b\n", {{"a", "b"}, {""}}},
        {"empty line between", "a\n\nb", {{"a"}, {""}, {"b"}}},
        {"crlf line ends", "k,v\r\nk2,v2\r\n", {{"k", "v"}, {"k2", "v2"}, {""}}},
        {"stray carriage returns", "a\rb,\"c\r,d\"\r", {{"ab", "c,d"}}},
        {"quoted cell", "\"abc\",d", {{"abc", "d"}}},
        {"comma in quotes", "#Hi,\"Hello, world\",x", {{"#Hi", "Hello, world", "x"}}},
        {"doubled quote in quotes", "k,\"say \"\"hi\"\", ok\"", {{"k", "say \"hi\", ok"}}},
        {"doubled quote unquoted", "k,say \"\"hi\"\"", {{"k", "say \"hi\""}}},
        {"quoted empty cell", "\"\",a", {{"", "a"}}},
        {"quoted empty cell before cr", "k,\"\"\r\n", {{"k", ""}, {""}}},
        {"doubled quote opens a cell", "k,\"\"hi\"\" there,x", {{"k", "\"hi\" there", "x"}}},
        {"doubled quote opens the key", "\"\"a\"\",b", {{"\"a\"", "b"}}},
        {"doubled quote then comma", "\"\"a,b\"\"", {{"\"a", "b\""}}},
        {"quoted lone quote", "\"\"\"\"", {{"\""}}},
        {"quotes around a quoted word", "\"\"\"a\"\"\"", {{"\"a\""}}},
        {"lone quote mid cell", "ab\"c,d", {{"ab\"c", "d"}}},
        {"text after closing quote", "\"ab\"c,d", {{"abc", "d"}}},
        {"cells do not span lines", "\"a\nb\"", {{"a"}, {"b\""}}},
        {"unterminated quote", "k,\"a,b\nx,y", {{"k", "a,b"}, {"x", "y"}}},
        {"unterminated after doubled", "\"a\"\"", {{"a\""}}},
    };
    eng::Log::setQuiet(true);
    for (const auto& c : cases) {
        EXPECT_EQ(splitCsv(c.text), c.table) << c.what;
    }
    eng::Log::setQuiet(false);
}

TEST(CsvTest, NamesTheLineOfAnUnterminatedQuote) {
    eng::Log::setQuiet(true);
    eng::Log::Capture capture;
    splitCsv("key,EN\n#A,\"open\n#B,shut");
    EXPECT_TRUE(capture.contains("line 2"));
    EXPECT_FALSE(capture.contains("line 3"));
    eng::Log::setQuiet(false);
}

}  // namespace
}  // namespace plat
