/*
 * Blends colours and converts them to and from hex text, mapping each channel between a float in 0
 * to 1 and a byte, so the eight digits fromHex reads come back from toHex unchanged apart from
 * letter case.
 */
#include "engine/math/Color.h"

#include <cmath>

#include "engine/core/Hex.h"
#include "engine/math/Mathf.h"

namespace eng {

namespace {

int toByte(float channel) {
    // Written so that NaN lands on 0 rather than reaching lround.
    float c = channel > 0.0f ? (channel < 1.0f ? channel : 1.0f) : 0.0f;
    return static_cast<int>(std::lround(c * 255.0f));
}

}  // namespace

Color Color::lerp(Color from, Color to, float t) {
    t = Mathf::clamp01(t);
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

std::optional<Color> Color::fromHex(std::string_view text) {
    if (!text.empty() && text.front() == '#') {
        text.remove_prefix(1);
    }
    if (text.size() != 6 && text.size() != 8) {
        return std::nullopt;
    }
    // Alpha starts at 1 because six digits fill only the first three channels, which leaves the
    // colour opaque.
    float channels[4] = {0, 0, 0, 1};
    for (std::size_t i = 0; i < text.size(); i += 2) {
        int high = hexDigit(text[i]);
        int low = hexDigit(text[i + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        // "80" gives 8 * 16 + 0 = 128, stored as 128 / 255, about 0.502.
        channels[i / 2] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

std::string Color::toHex() const {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out = "#";
    for (float channel : {r, g, b, a}) {
        int byte = toByte(channel);
        // toByte stays within 0 to 255, so both indexes stay within the table: 200 gives 12 and 8,
        // "C8".
        out += digits[byte >> 4];
        out += digits[byte & 0xF];
    }
    return out;
}

std::ostream& operator<<(std::ostream& out, Color c) {
    return out << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ')';
}

}  // namespace eng
