/*
 * Checks the Base64 encoder and decoder against known pairs, then against each other over the full
 * byte range, and lastly feeds the decoder text it must refuse. A refusal shows as an empty
 * optional plus a logged reason.
 */
#include "engine/core/Base64.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"

namespace eng {
namespace {

TEST(Base64Test, MatchesTheRfc4648Vectors) {
    const struct {
        const char* bytes;
        const char* text;
    } cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(base64Encode(c.bytes), c.text) << c.bytes;
        EXPECT_EQ(base64Decode(c.text), std::optional<std::string>(c.bytes)) << c.text;
    }
}

TEST(Base64Test, EveryByteValueRoundTrips) {
    std::string bytes;
    for (int i = 0; i < 256; ++i) {
        bytes += static_cast<char>(i);
    }
    // Lengths 256, 255 and 254 leave 1, 0 and 2 bytes over after groups of three, which covers
    // both paddings and none.
    for (size_t length : {bytes.size(), bytes.size() - 1, bytes.size() - 2}) {
        const std::string part = bytes.substr(0, length);
        const std::string text = base64Encode(part);
        EXPECT_EQ(text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
                  std::string::npos);
        EXPECT_EQ(base64Decode(text), part);
    }
    // The bits split into 62, 63 and 60, which gives the two symbols of the alphabet that aren't
    // letters or digits.
    EXPECT_EQ(base64Encode("\xfb\xff"), "+/8=");
}

TEST(Base64Test, DecodeRejectsMalformedText) {
    // Quiet mode doesn't hide messages from the capture, which the checks at the end rely on.
    eng::Log::setQuiet(true);
    eng::Log::Capture capture;
    // In Zh== the h is 33, binary 100001, and its low four bits belong to no byte; only Zg== is
    // the accepted spelling of f.
    const char* cases[] = {
        "Zg",         // length not a multiple of four
        "Zm9vY",      //
        "Zg=",        //
        "Zm9v\n",     // whitespace
        "Zm9v YmFy",  //
        " Zm9v",      //
        "Zm9-",       // URL-safe alphabet
        "Zm9_",       //
        "Zm9\x80",    // high byte
        "====",       // padding only
        "Z===",       // too much padding
        "Zg==Zm9v",   // padding before the end
        "Zm=v",       //
        "Zh==",       // non-zero bits beneath the padding
        "Zm9=",       //
    };
    for (const char* text : cases) {
        EXPECT_EQ(base64Decode(text), std::nullopt) << '"' << text << '"';
    }
    EXPECT_TRUE(capture.contains("not a multiple of 4"));
    EXPECT_TRUE(capture.contains("bad character"));
    EXPECT_TRUE(capture.contains("padding"));
    eng::Log::setQuiet(false);
}

}  // namespace
}  // namespace eng
