/*
 * Makes random 16-byte ids and converts them to and from hyphenated hex text. Bytes appear in
 * array order both ways, so parse restores what toString wrote.
 */
#include "platform/text/Guid.h"

#include <random>

#include "engine/core/Hex.h"

namespace plat {

namespace {

// Hyphen positions in the 36-character text, after 8, 12, 16 and 20 digits.
constexpr std::size_t kDashes[] = {8, 13, 18, 23};

bool isDash(std::size_t i) {
    for (std::size_t d : kDashes) {
        if (d == i) {
            return true;
        }
    }
    return false;
}

}  // namespace

Guid Guid::newGuid() {
    static std::mt19937_64 generator{std::random_device{}()};
    std::array<std::uint8_t, 16> bytes{};
    for (;;) {
        for (std::size_t i = 0; i < bytes.size(); i += 8) {
            std::uint64_t r = generator();
            for (std::size_t j = 0; j < 8; ++j) {
                bytes[i + j] = static_cast<std::uint8_t>(r >> (8 * j));
            }
        }
        // Sets the version (4) in the high half of byte 6 and the variant (binary 10) in the top
        // bits of byte 8; the other 122 bits stay random.
        bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0f) | 0x40);
        bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3f) | 0x80);
        Guid id(bytes);
        if (!id.isEmpty()) {
            return id;
        }
    }
}

std::optional<Guid> Guid::parse(std::string_view text) {
    if (text.size() != 36) {
        return std::nullopt;
    }
    std::array<std::uint8_t, 16> bytes{};
    std::size_t nibble = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (isDash(i)) {
            if (text[i] != '-') {
                return std::nullopt;
            }
            continue;
        }
        const int v = eng::hexDigit(text[i]);
        if (v < 0) {
            return std::nullopt;
        }
        // The first digit of a pair fills the high half, the second the low: "3f" gives 0x30, then
        // 0x3f. Without its 4 hyphens the text has 32 digits, so the index stays below 16.
        bytes[nibble / 2] = static_cast<std::uint8_t>(bytes[nibble / 2] | (nibble % 2 ? v : v << 4));
        ++nibble;
    }
    return Guid(bytes);
}

std::string Guid::toString() const {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(36);
    for (std::size_t i = 0; i < bytes_.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) {
            out += '-';
        }
        out += kHex[bytes_[i] >> 4];
        out += kHex[bytes_[i] & 0x0f];
    }
    return out;
}

}  // namespace plat
