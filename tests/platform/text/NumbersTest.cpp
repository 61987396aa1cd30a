/*
 * Covers the conversion between numbers or booleans and their text in saved records. Formatting
 * gives the fewest digits that read back to the same value, with an exponent of at least two
 * digits for very large or small ones. Parsing ignores white space at the ends and gives an empty
 * result for malformed text; a floating value out of range becomes infinity or zero, while a whole
 * number out of range is refused. One test holds this grammar against the engine's own readers.
 */
#include "platform/text/Numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "engine/core/Reflection.h"

namespace plat {
namespace {

TEST(NumbersTest, FormatsFloatsInShortestRoundTripForm) {
    const float inf = std::numeric_limits<float>::infinity();
    // The exponent appears once the whole part is longer than seven places and longer than the
    // significant digits. 1e7 has eight places but one digit and becomes 1E+07, while 12345678 has
    // eight of both and stays plain.
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {0.0f, "0"},
        {-0.0f, "-0"},
        {1.0f, "1"},
        {-2.5f, "-2.5"},
        {0.1f, "0.1"},
        {1.0f / 3, "0.33333334"},
        {85.5f, "85.5"},
        {1234567.0f, "1234567"},
        {12345678.0f, "12345678"},
        {1e7f, "1E+07"},
        {1e9f, "1E+09"},
        {1e10f, "1E+10"},
        {1e15f, "1E+15"},
        {123456789.0f, "1.2345679E+08"},
        {0.0001f, "0.0001"},
        {0.00001f, "1E-05"},
        {1.5e-7f, "1.5E-07"},
        {3.4028235e38f, "3.4028235E+38"},
        {inf, "INF"},
        {-inf, "-INF"},
        {std::nanf(""), "NaN"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatFloat(c.value), c.text);
        // NaN differs from itself, so it cannot be compared after reading back.
        if (!std::isnan(c.value)) {
            auto back = parseFloat(c.text);
            ASSERT_TRUE(back) << c.text;
            EXPECT_EQ(*back, c.value) << c.text;
            // -0 equals 0, so the sign bit is compared as well.
            EXPECT_EQ(std::signbit(*back), std::signbit(c.value)) << c.text;
        }
    }
}

TEST(NumbersTest, FormatsDoublesWithTheirOwnExponentThreshold) {
    EXPECT_EQ(formatDouble(0.1), "0.1");
    EXPECT_EQ(formatDouble(1e7), "10000000");
    // Fifteen places stay plain for a double; 1e15 has sixteen and takes the exponent.
    EXPECT_EQ(formatDouble(123456789012345.0), "123456789012345");
    EXPECT_EQ(formatDouble(1e15), "1E+15");
    EXPECT_EQ(formatDouble(1e-300), "1E-300");
    EXPECT_EQ(formatDouble(0.30000000000000004), "0.30000000000000004");
    EXPECT_EQ(parseDouble("0.30000000000000004"), 0.30000000000000004);
}

TEST(NumbersTest, ParsesTheInvariantFloatingForms) {
    const struct {
        const char* text;
        double value;
    } good[] = {
        {"1E+15", 1e15}, {"1e15", 1e15},    {"+2.5", 2.5},       {" 7 \n", 7},         {".5", 0.5},
        {"5.", 5},       {"-0.25", -0.25},  {"1E-05", 1e-5},     {"1e400", HUGE_VAL},  {"-1e400", -HUGE_VAL},
        {"1e-400", 0},   {"INF", HUGE_VAL}, {"-INF", -HUGE_VAL}, {" INF\n", HUGE_VAL}, {"\t-INF ", -HUGE_VAL},
    };
    for (const auto& c : good) {
        EXPECT_EQ(parseDouble(c.text), c.value) << c.text;
    }
    EXPECT_TRUE(std::isnan(*parseFloat("NaN")));
    EXPECT_TRUE(std::isnan(*parseDouble(" NaN\r\n")));
    // 1e39 would fit a double but is past the largest float, about 3.4e38.
    EXPECT_EQ(parseFloat("1e39"), std::numeric_limits<float>::infinity());
    // Which way a value beyond the range lies follows the digits and the exponent together, even
    // with exponents beyond any integer type and zeros that put a large exponent below one.
    EXPECT_EQ(parseDouble("1e9223372036854775808"), HUGE_VAL);
    EXPECT_EQ(parseDouble("1e-9223372036854775808"), 0);
    EXPECT_EQ(parseDouble("-1e99999999999999999999"), -HUGE_VAL);
    // Sixty zeros make this 1e-61 times 1e10, or 1e-51, below the smallest float. With twenty
    // zeros, 1e-21 times 1e60 is 1e39, which is too large.
    EXPECT_EQ(parseFloat("0." + std::string(60, '0') + "1e10"), 0.0f);
    EXPECT_EQ(parseFloat("0." + std::string(20, '0') + "1e60"), std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::signbit(*parseDouble("-1e-400"))) << "an underflow keeps its sign";

    // Of the special texts only the exact spellings INF and NaN count; a decimal comma, hex and a
    // type suffix are refused too.
    for (const char* bad : {"", " ", "abc", "1,5", "1.2.3", "e5", "1e", "1e+", "0x10", "inf", "nan",
                            "Infinity", "--1", "+-1", "1 2", "1f", "."}) {
        EXPECT_FALSE(parseDouble(bad)) << bad;
        EXPECT_FALSE(parseFloat(bad)) << bad;
    }
}

TEST(NumbersTest, ParsesWholeNumbersStrictlyDecimal) {
    EXPECT_EQ(parseInt("42"), 42);
    EXPECT_EQ(parseInt(" +7 "), 7);
    EXPECT_EQ(parseInt("-0"), 0);
    EXPECT_EQ(parseInt("-2147483648"), std::numeric_limits<int>::min());
    EXPECT_EQ(parseInt("2147483647"), std::numeric_limits<int>::max());
    EXPECT_FALSE(parseInt("2147483648"));
    EXPECT_FALSE(parseInt("-2147483649"));
    EXPECT_EQ(parseInt64("-9223372036854775808"), std::numeric_limits<std::int64_t>::min());
    EXPECT_FALSE(parseInt64("9223372036854775808"));
    EXPECT_EQ(parseUInt("4294967295"), 4294967295u);
    EXPECT_FALSE(parseUInt("-1"));
    // A minus sign alone does not rule out an unsigned number; zero stays in range.
    EXPECT_EQ(parseUInt("-0"), 0u);
    for (const char* bad :
         {"", "+", "-", "1.0", "1e3", "0x1F", "12a", "1 2", "abc", "99999999999999999999"}) {
        EXPECT_FALSE(parseInt(bad)) << bad;
        EXPECT_FALSE(parseInt64(bad)) << bad;
    }
}

// Saved records and content read numbers by one grammar; records add only the special texts and
// take a value beyond the range as infinity or zero.
TEST(NumbersTest, RecordsReadNumbersAsContentDoes) {
    for (const char* text :
         {"7",  " -7 ", "+7",  "-0",   "007", "2147483648", "-2147483649", "+-7",   "--7",
          "",   " ",    "7 7", "0x1F", "1.5", ".5",         "5.",          "-.5",   "1E+3",
          "1e", "e3",   ".",   "inf",  "nan", "\t2.5\n",    "1e39",        "1e-50", "1e400"}) {
        // content starts at 0 and must still be 0 after a refused text, since it is then compared
        // with value_or(0).
        int content = 0;
        const bool contentRead = eng::detail::parseInteger(text, content);
        EXPECT_EQ(parseInt(text).has_value(), contentRead) << text;
        EXPECT_EQ(parseInt(text).value_or(0), content) << text;

        float number = 0;
        const eng::detail::DecimalRead read = eng::detail::readNumber(text, number);
        const std::optional<float> record = parseFloat(text);
        // A value outside the float range still counts as read here; an empty result is for
        // malformed text alone.
        EXPECT_EQ(record.has_value(), read != eng::detail::DecimalRead::Malformed) << text;
        if (read == eng::detail::DecimalRead::Read) {
            EXPECT_EQ(*record, number) << text;
        } else if (read == eng::detail::DecimalRead::TooLarge) {
            // The too-large texts in the list are positive, so one infinity is enough.
            EXPECT_EQ(*record, std::numeric_limits<float>::infinity()) << text;
        } else if (read == eng::detail::DecimalRead::TooSmall) {
            EXPECT_EQ(*record, 0.0f) << text;
        }
    }
}

TEST(NumbersTest, ParsesBooleansAsTheXmlSchemaSpells) {
    EXPECT_EQ(parseBool("true"), true);
    EXPECT_EQ(parseBool(" false "), false);
    EXPECT_EQ(parseBool("1"), true);
    EXPECT_EQ(parseBool("0"), false);
    // Spelling is exact: other letter cases and numbers besides 1 and 0 are refused.
    for (const char* bad : {"", "True", "FALSE", "yes", "2"}) {
        EXPECT_FALSE(parseBool(bad)) << bad;
    }
    EXPECT_EQ(formatBool(true), "true");
    EXPECT_EQ(formatBool(false), "false");
}

}  // namespace
}  // namespace plat
