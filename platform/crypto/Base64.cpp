/*
 * Converts between raw bytes and Base64 text in the standard alphabet with '=' padding. The decode
 * table is computed from the encoder's alphabet, so the two directions cannot disagree. Decoding
 * is strict: a wrong length, a foreign character or stray bits at the end give nullopt and a
 * logged warning, so a text that is accepted is exactly what the encoder would write for those
 * bytes.
 */
#include "platform/crypto/Base64.h"

#include <array>
#include <cstdint>

#include "engine/core/Log.h"

namespace plat {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::int8_t kInvalid = -1;

// Characters outside the alphabet keep kInvalid. '=' is one of them, which is how the decoder
// notices misplaced padding.
constexpr std::array<std::int8_t, 256> makeDecodeTable() {
    std::array<std::int8_t, 256> table{};
    table.fill(kInvalid);
    for (int i = 0; i < 64; ++i) {
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
    }
    return table;
}

constexpr std::array<std::int8_t, 256> kDecode = makeDecodeTable();

std::optional<std::string> reject(const std::string& why) {
    eng::Log::warning("base64: " + why);
    return std::nullopt;
}

}  // namespace

std::string base64Encode(std::string_view bytes) {
    std::string out;
    // Rounds up to whole groups of three: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        std::uint32_t group = static_cast<unsigned char>(bytes[i]) << 16 |
                              static_cast<unsigned char>(bytes[i + 1]) << 8 |
                              static_cast<unsigned char>(bytes[i + 2]);
        out += kAlphabet[group >> 18];
        out += kAlphabet[(group >> 12) & 63];
        out += kAlphabet[(group >> 6) & 63];
        out += kAlphabet[group & 63];
    }
    size_t rest = bytes.size() - i;
    if (rest > 0) {
        // The missing low bytes count as zero: a lone 0x4D makes the group 0x4D0000 and the text
        // "TQ==".
        std::uint32_t group = static_cast<unsigned char>(bytes[i]) << 16;
        if (rest == 2) {
            group |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        }
        out += kAlphabet[group >> 18];
        out += kAlphabet[(group >> 12) & 63];
        out += rest == 2 ? kAlphabet[(group >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::optional<std::string> base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) {
        return reject("length " + std::to_string(text.size()) + " is not a multiple of 4");
    }
    size_t padding = 0;
    if (!text.empty() && text.back() == '=') {
        // The length is a non-zero multiple of 4 here, so the last but one character exists.
        padding = text[text.size() - 2] == '=' ? 2 : 1;
    }
    std::string out;
    out.reserve(text.size() / 4 * 3);
    std::uint32_t group = 0;
    size_t dataLength = text.size() - padding;
    for (size_t i = 0; i < dataLength; ++i) {
        std::int8_t value = kDecode[static_cast<unsigned char>(text[i])];
        if (value == kInvalid) {
            return reject(text[i] == '=' ? "padding before the end, at offset " + std::to_string(i)
                                         : "bad character at offset " + std::to_string(i));
        }
        group = group << 6 | static_cast<std::uint32_t>(value);
        if (i % 4 == 3) {
            out += static_cast<char>(group >> 16);
            out += static_cast<char>((group >> 8) & 0xFF);
            out += static_cast<char>(group & 0xFF);
            // Starting each quartet from zero leaves only the last, incomplete one in the group
            // after the loop.
            group = 0;
        }
    }
    // The last quartet: 2 characters carry 1 byte, 3 carry 2; the bits left over must be zero.
    if (padding == 2) {
        if (group & 0xF) {
            return reject("non-zero bits under the padding");
        }
        // "TQ" leaves the 12 bits 0x4D0; dropping the 4 spare bits gives the byte 0x4D.
        out += static_cast<char>(group >> 4);
    } else if (padding == 1) {
        if (group & 0x3) {
            return reject("non-zero bits under the padding");
        }
        // Three characters leave 18 bits: two bytes above 2 spare bits.
        out += static_cast<char>(group >> 10);
        out += static_cast<char>((group >> 2) & 0xFF);
    }
    return out;
}

}  // namespace plat
