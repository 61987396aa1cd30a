/*
 * Decodes one UTF-8 sequence at a time, and uses that to turn arbitrary bytes into text fit for a
 * log. printableText calls decodeUtf8 on what remains of its input and advances by the decoded
 * length, or by one byte when it has to escape. The case-blind comparison stands apart and works
 * byte by byte.
 */
#include "engine/core/Utf8.h"

#include <cctype>
#include <cstdio>

namespace eng {

std::optional<Utf8Char> decodeUtf8(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80) {
        return Utf8Char{lead, 1};
    }
    std::size_t length = 0;
    char32_t code = 0;
    // C0 and C1 could only begin overlong pairs, 80 to BF are continuation bytes, and leads above
    // F4 pass U+10FFFF, so none of them starts a sequence.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return std::nullopt;
    }
    if (text.size() < length) {
        return std::nullopt;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80) {
            return std::nullopt;
        }
        // For E2 82 AC the code grows from 0x2 to 0x82 to 0x20AC.
        code = (code << 6) | (next & 0x3F);
    }
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    if (overlong || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
        return std::nullopt;
    }
    return Utf8Char{code, length};
}

std::string printableText(std::string_view text, LineBreaks breaks) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        std::optional<Utf8Char> c = decodeUtf8(text);
        const bool control = c && (c->code < 0x20 || (c->code >= 0x7F && c->code < 0xA0)) &&
                             c->code != '\t' && !(c->code == '\n' && breaks == LineBreaks::Keep);
        if (!c || control) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(text[0]));
            out += escaped;
            // Only one byte goes, so a two-byte control character takes two rounds: C2 85 comes
            // out as \xC2\x85, the lone 85 failing to decode.
            text.remove_prefix(1);
            continue;
        }
        out.append(text.substr(0, c->length));
        text.remove_prefix(c->length);
    }
    return out;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        // tolower is undefined for negative values other than EOF, hence the unsigned casts.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

}  // namespace eng
