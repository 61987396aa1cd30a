/*
 * Checks colours parsed from hex text, written back to it, and combined by arithmetic. Channels
 * are floats with 1 standing for byte 255, and alpha comes last in the text. Parsing gives an
 * empty optional on bad text, while writing accepts any float and forces it into a byte.
 */
#include "engine/math/Color.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>

namespace eng {
namespace {

TEST(ColorTest, FromHexAcceptsBothLengthsWithOrWithoutHash) {
    struct Case {
        const char* text;
        Color expected;
    };
    // Six digits leave alpha at 1; eight digits set it.
    const Case cases[] = {
        {"#FF8000", {1, 128 / 255.0f, 0, 1}},
        {"ff8000", {1, 128 / 255.0f, 0, 1}},
        {"#ff800080", {1, 128 / 255.0f, 0, 128 / 255.0f}},
        {"00000000", Color::clear()},
        {"#FFFFFF", Color::white()},
    };
    for (const Case& c : cases) {
        std::optional<Color> parsed = Color::fromHex(c.text);
        ASSERT_TRUE(parsed.has_value()) << c.text;
        EXPECT_EQ(*parsed, c.expected) << c.text;
    }
}

TEST(ColorTest, FromHexRejectsMalformedText) {
    // "0xFF0000" has eight characters and "#FF-000" six after the hash, so a length check alone
    // would let them through.
    for (const char* text : {"", "#", "#12345", "1234567", "#123456789", "#GG0000", "##FF0000", "#FF0000 ",
                             " FF0000", "0xFF0000", "#FF-000"}) {
        EXPECT_FALSE(Color::fromHex(text).has_value()) << '"' << text << '"';
    }
}

TEST(ColorTest, ToHexRoundsClampsAndRoundTrips) {
    // 0.5 * 255 = 127.5 rounds up to 80 hex, and 0.25 * 255 = 63.75 to 40 hex.
    EXPECT_EQ(Color(1, 0.5f, 0, 0.25f).toHex(), "#FF800040");
    EXPECT_EQ(Color(2, -1, 0.5f).toHex(), "#FF0080FF");
    // NaN fails every ordered comparison, so it needs a defined result of its own, here 00.
    EXPECT_EQ(Color(std::numeric_limits<float>::quiet_NaN(), 0, 0).toHex(), "#000000FF");
    for (int byte = 0; byte < 256; ++byte) {
        char text[10];
        std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", byte, 255 - byte, byte, byte);
        EXPECT_EQ(Color::fromHex(text)->toHex(), text);
    }
}

TEST(ColorTest, LerpAndArithmetic) {
    EXPECT_EQ(Color::lerp(Color::black(), Color::white(), 0.5f), Color::gray());
    EXPECT_EQ(Color::lerp(Color::black(), Color::clear(), 3), Color::clear());
    EXPECT_EQ(Color::lerp(Color::red(), Color::blue(), -1), Color::red());
    EXPECT_EQ(Color::white() * 0.5f, Color(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(Color::yellow() * Color(0.5f, 0.25f, 1, 0.5f), Color(0.5f, 0.25f, 0, 0.5f));
    // Sums are not clamped: the two alphas of 1 add up to 2.
    EXPECT_EQ(Color::red() + Color::green(), Color(1, 1, 0, 2));
    EXPECT_EQ(Color::white() - Color::blue(), Color(1, 1, 0, 0));
}

}  // namespace
}  // namespace eng
