/*
 * Checks AES-128 in ECB mode with PKCS7 padding against known cipher texts, then by round trips
 * and by input that must be refused. Encryption and decryption both return an optional, empty on
 * failure. The tests share one key and the block that padding adds to a text of whole blocks. The
 * log is quiet during each test, and tests of failures capture it to check the message.
 */
#include "platform/crypto/Aes.h"

#include <gtest/gtest.h>
#include <openssl/err.h>

#include <string>

#include "engine/core/Log.h"

namespace plat {
namespace {

// Turns each pair of digits into one byte, so "2b7e" gives two bytes. A single digit left at the
// end is dropped.
std::string fromHex(std::string_view hex) {
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
    }
    return bytes;
}

const std::string kKey = fromHex("2b7e151628aed2a6abf7158809cf4f3c");
// E(kKey, sixteen 0x10 bytes): the block PKCS7 appends to a plain text of whole blocks.
const std::string kFullPadBlock = fromHex("a254be88e037ddd9d79fb6411c3f9df8");

class AesTest : public ::testing::Test {
protected:
    void SetUp() override { eng::Log::setQuiet(true); }
    // Quiet is a setting of the whole log, so it has to be undone for the tests that follow.
    void TearDown() override { eng::Log::setQuiet(false); }
};

TEST_F(AesTest, MatchesTheNistEcbVectorsFollowedByAFullPaddingBlock) {
    const std::string plain = fromHex(
        "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
        "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
    const std::string nist = fromHex(
        "3ad77bb40d7a3660a89ecaf32466ef97f5d3d58503b9699de785895a96fdbaaf"
        "43b1cd7f598ece23881b00e3ed0306887b0c785e27e8ad3f8223207104725dd4");
    const auto cipher = aes128EcbEncrypt(kKey, plain);
    ASSERT_TRUE(cipher);
    // Four blocks of plain text give five of cipher: padding is added even when nothing needs
    // filling, so that decryption can always remove it.
    EXPECT_EQ(*cipher, nist + kFullPadBlock);
    EXPECT_EQ(aes128EcbDecrypt(kKey, *cipher), plain);
}

TEST_F(AesTest, PadsEveryLengthAroundABlockBoundary) {
    // Lengths 0, 1 and 15 fit in one block, 16 and 17 need two. The last two rows begin with the
    // same 16 cipher bytes, because ECB encrypts each block on its own.
    const struct {
        const char* plain;
        const char* cipherHex;
    } cases[] = {
        {"", "a254be88e037ddd9d79fb6411c3f9df8"},
        {"a", "11b03ff3a75110a6779231ffca7f6d75"},
        {"0123456789abcde", "d64e2348f723fa9eed0f812ce6e46458"},
        {"0123456789abcdef", "5d9caf02529ee002dcff2b13ff1a8f70a254be88e037ddd9d79fb6411c3f9df8"},
        {"0123456789abcdefg", "5d9caf02529ee002dcff2b13ff1a8f7048bc9ab5c0b49ab3e34626e306671e72"},
    };
    for (const auto& c : cases) {
        const std::string cipher = fromHex(c.cipherHex);
        EXPECT_EQ(aes128EcbEncrypt(kKey, c.plain), cipher) << '"' << c.plain << '"';
        EXPECT_EQ(aes128EcbDecrypt(kKey, cipher), std::optional<std::string>(c.plain))
            << '"' << c.plain << '"';
    }
}

TEST_F(AesTest, BinaryPlainTextsRoundTrip) {
    std::string bytes;
    for (int i = 0; i < 256; ++i) {
        bytes += static_cast<char>(i);
    }
    for (size_t length : {size_t{1}, size_t{31}, size_t{32}, size_t{33}, bytes.size()}) {
        // Taken from the end, so the shortest text is the single byte 0xff and the longest also
        // holds a zero byte.
        const std::string plain = bytes.substr(bytes.size() - length);
        const auto cipher = aes128EcbEncrypt(kKey, plain);
        ASSERT_TRUE(cipher);
        // Rounds up to the next whole block, past a full one: 31 gives 32, while 32 and 33 both
        // give 48.
        EXPECT_EQ(cipher->size(), (length / 16 + 1) * 16);
        EXPECT_EQ(aes128EcbDecrypt(kKey, *cipher), plain) << length;
    }
}

TEST_F(AesTest, RejectsKeysThatAreNotSixteenBytes) {
    eng::Log::Capture capture;
    // Lengths of 0, 15 and 17 bytes: none, one too few and one too many.
    for (const std::string& key : {std::string(), kKey.substr(0, 15), kKey + "x"}) {
        EXPECT_EQ(aes128EcbEncrypt(key, "text"), std::nullopt) << key.size();
        EXPECT_EQ(aes128EcbDecrypt(key, kFullPadBlock), std::nullopt) << key.size();
    }
    EXPECT_TRUE(capture.contains("key is 15 bytes"));
}

TEST_F(AesTest, RejectsCipherTextsThatAreRaggedTruncatedOrUnderTheWrongKey) {
    eng::Log::Capture capture;
    // "0123456789abcdefg" under kKey: two blocks.
    const std::string cipher = fromHex("5d9caf02529ee002dcff2b13ff1a8f7048bc9ab5c0b49ab3e34626e306671e72");
    std::string flipped = cipher;
    // One changed bit scrambles the whole decrypted block, which here leaves no valid padding.
    flipped.back() ^= 1;
    const std::string cases[] = {
        "",                    // no block at all
        cipher.substr(0, 31),  // ragged
        cipher.substr(1),      //
        cipher + "x",          //
        cipher.substr(0, 16),  // whole blocks, but the padding is gone with the last one
        flipped,               // damaged last block
    };
    for (const std::string& text : cases) {
        EXPECT_EQ(aes128EcbDecrypt(kKey, text), std::nullopt) << text.size();
        // A stale error left queued would be blamed on whatever the thread does with OpenSSL next.
        EXPECT_EQ(ERR_peek_error(), 0u) << text.size();
    }
    // This key has the right length, so it passes the size check and fails only at the padding.
    EXPECT_EQ(aes128EcbDecrypt("0123456789abcdef", cipher), std::nullopt);
    EXPECT_TRUE(capture.contains("not a positive multiple of 16"));
    EXPECT_TRUE(capture.contains("bad padding"));
    // A failure must not spoil the next, good call.
    EXPECT_EQ(aes128EcbDecrypt(kKey, cipher), std::optional<std::string>("0123456789abcdefg"));
}

}  // namespace
}  // namespace plat
