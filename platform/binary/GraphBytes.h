#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace plat {

// The two value forms of the binary object-graph stream that every writer of one needs: a value in
// little-endian byte order, and a string with its 7-bit length prefix.
template <typename T>
void appendLittleEndian(std::vector<std::uint8_t>& bytes, T value) {
    std::uint8_t b[sizeof(T)];
    std::memcpy(b, &value, sizeof(T));  // our targets are little-endian, as the stream
    bytes.insert(bytes.end(), b, b + sizeof(T));
}

inline void appendGraphText(std::vector<std::uint8_t>& bytes, std::string_view s) {
    std::uint32_t n = static_cast<std::uint32_t>(s.size());
    do {
        bytes.push_back(static_cast<std::uint8_t>((n & 0x7f) | (n > 0x7f ? 0x80 : 0)));
        n >>= 7;
    } while (n);
    bytes.insert(bytes.end(), s.begin(), s.end());
}

}  // namespace plat
