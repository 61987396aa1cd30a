/*
 * Converts bytes to padded Base64 text and back. Encoding turns each three bytes into four
 * characters and fills the last group with '='. Decoding is strict: it rejects a wrong length,
 * characters outside the alphabet, misplaced padding and stray bits under the padding. The
 * one-argument decoder wraps the other and logs the reason for a failure.
 */
#include "engine/core/Base64.h"

#include <array>
#include <cstdint>

#include "engine/core/Log.h"

namespace eng {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::int8_t kInvalid = -1;

// Inverts the alphabet at compile time: 'A' maps to 0, 'a' to 26, '/' to 63. Other bytes, '='
// included, stay kInvalid.
constexpr std::array<std::int8_t, 256> makeDecodeTable() {
    std::array<std::int8_t, 256> table{};
    table.fill(kInvalid);
    for (int i = 0; i < 64; ++i) {
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
    }
    return table;
}

constexpr std::array<std::int8_t, 256> kDecode = makeDecodeTable();

}  // namespace

std::string base64Encode(std::string_view bytes) {
    // Sized once and filled by index: appending a character at a time costs more than the coding.
    std::string out((bytes.size() + 2) / 3 * 4, '\0');
    // Read as unsigned: where char is signed, a byte above 127 would spread its sign bit over the
    // group.
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    char* o = out.data();
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3, o += 4) {
        // "Man" gives 0x4D616E, which splits into 19, 22, 5 and 46: "TWFu".
        std::uint32_t group = std::uint32_t{in[i]} << 16 | std::uint32_t{in[i + 1]} << 8 | in[i + 2];
        o[0] = kAlphabet[group >> 18];
        o[1] = kAlphabet[(group >> 12) & 63];
        o[2] = kAlphabet[(group >> 6) & 63];
        o[3] = kAlphabet[group & 63];
    }
    // One or two bytes are left over; the missing ones count as zero bits. "M" becomes "TQ==".
    size_t rest = bytes.size() - i;
    if (rest > 0) {
        std::uint32_t group = std::uint32_t{in[i]} << 16;
        if (rest == 2) {
            group |= std::uint32_t{in[i + 1]} << 8;
        }
        o[0] = kAlphabet[group >> 18];
        o[1] = kAlphabet[(group >> 12) & 63];
        o[2] = rest == 2 ? kAlphabet[(group >> 6) & 63] : '=';
        o[3] = '=';
    }
    return out;
}

std::optional<std::string> base64Decode(std::string_view text) {
    std::string why;
    std::optional<std::string> bytes = base64Decode(text, why);
    if (!bytes) {
        Log::warning("base64: " + why);
    }
    return bytes;
}

std::optional<std::string> base64Decode(std::string_view text, std::string& why) {
    if (text.size() % 4 != 0) {
        why = "length " + std::to_string(text.size()) + " is not a multiple of 4";
        return std::nullopt;
    }
    size_t padding = 0;
    if (!text.empty() && text.back() == '=') {
        // The length is a multiple of 4 and not zero, so the index size - 2 is valid.
        padding = text[text.size() - 2] == '=' ? 2 : 1;
    }
    size_t dataLength = text.size() - padding;
    // "TWFuTQ==" has 6 data characters and padding 2: 6 / 4 * 3 + 1 = 4 bytes, "ManM". Empty text
    // gives an empty result, not a failure.
    std::string out(dataLength / 4 * 3 + (padding == 0 ? 0 : 3 - padding), '\0');
    char* o = out.data();
    std::uint32_t group = 0;
    for (size_t i = 0; i < dataLength; ++i) {
        std::int8_t value = kDecode[static_cast<unsigned char>(text[i])];
        if (value == kInvalid) {
            // At most two '=' were cut off as padding, so any met here stands too early: "T==="
            // fails at offset 1.
            why = text[i] == '=' ? "padding before the end, at offset " + std::to_string(i)
                                 : "bad character at offset " + std::to_string(i);
            return std::nullopt;
        }
        group = group << 6 | static_cast<std::uint32_t>(value);
        if (i % 4 == 3) {
            o[0] = static_cast<char>(group >> 16);
            o[1] = static_cast<char>((group >> 8) & 0xFF);
            o[2] = static_cast<char>(group & 0xFF);
            o += 3;
            group = 0;
        }
    }
    // The last quartet: 2 characters carry 1 byte, 3 carry 2; the bits left over must be zero.
    if ((padding == 2 && (group & 0xF)) || (padding == 1 && (group & 0x3))) {
        // "TR==" would yield the same byte as "TQ=="; refusing it leaves each byte string a single
        // accepted spelling.
        why = "non-zero bits under the padding";
        return std::nullopt;
    }
    // Two characters left 12 bits in group, of which the top 8 are the byte. Three left 18 bits:
    // "TWE=" gives 'M' from the top 8 and 'a' from the next 8.
    if (padding == 2) {
        o[0] = static_cast<char>(group >> 4);
    } else if (padding == 1) {
        o[0] = static_cast<char>(group >> 10);
        o[1] = static_cast<char>((group >> 2) & 0xFF);
    }
    return out;
}

}  // namespace eng
