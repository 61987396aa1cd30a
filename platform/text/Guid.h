#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace plat {

// A 128-bit id written as 32 hex digits in the 8-4-4-4-12 form
// ("3f2504e0-4f89-11d3-9a0c-0305e82c3301"); the all-zero id means none.
class Guid {
public:
    Guid() = default;
    explicit Guid(const std::array<std::uint8_t, 16>& bytes) : bytes_(bytes) {}

    // A random (version 4) id, never the empty one.
    static Guid newGuid();
    // Reads the hyphenated form, either case; nothing for any other text.
    static std::optional<Guid> parse(std::string_view text);

    bool isEmpty() const { return *this == Guid(); }
    // Lower-case hyphenated form.
    std::string toString() const;

    friend bool operator==(const Guid&, const Guid&) = default;
    friend auto operator<=>(const Guid&, const Guid&) = default;

private:
    std::array<std::uint8_t, 16> bytes_{};
};

}  // namespace plat
