#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

struct Utf8Char {
    char32_t code = 0;
    std::size_t length = 0;
};

// The well-formed UTF-8 sequence at the front of `text` (no overlong form, surrogate or code point
// past U+10FFFF); nothing when its first bytes are not one, or `text` is empty.
std::optional<Utf8Char> decodeUtf8(std::string_view text);

enum class LineBreaks { Keep, Escape };

// `text` with every byte that is not printable UTF-8 (malformed sequences, control characters but
// tab and, when kept, line feed) written as \xNN, so that bytes from a damaged file cannot make a log
// line invalid text.
std::string printableText(std::string_view text, LineBreaks breaks = LineBreaks::Escape);

// Equal when the ASCII letters are taken without their case (names typed in content and on the command line).
bool equalsIgnoringCase(std::string_view a, std::string_view b);

}  // namespace eng
