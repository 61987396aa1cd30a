#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"

namespace eng {

// What the tags around a piece of text ask for.
struct RichStyle {
    float size = 14.0f;
    Color color;
    bool bold = false;
    bool italic = false;
    int link = -1;  // index into RichTextMarkup::links, or -1

    bool operator==(const RichStyle&) const = default;
};

// A stretch of the plain text in one style.
struct RichSpan {
    std::size_t begin = 0;  // byte offsets into the plain text
    std::size_t end = 0;
    RichStyle style;
};

struct RichTextMarkup {
    std::string plain;
    std::vector<RichSpan> spans;  // in order, covering `plain` without gaps
    std::vector<std::string> links;

    // The span holding byte `offset` of the plain text.
    const RichSpan& spanAt(std::size_t offset) const;
};

// Splits <b>, <i>, <color=#RRGGBB[AA]|name>, <size=N> and <link="id"> (each with its closing tag)
// from the text. A tag that is unknown, malformed, closes what is not open or is never closed stays
// in the plain text as written.
RichTextMarkup parseRichText(std::string_view text, const RichStyle& base);
// The text as it is, in the base style.
RichTextMarkup plainRichText(std::string_view text, const RichStyle& base);

}  // namespace eng
