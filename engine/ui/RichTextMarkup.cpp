/*
 * Turns text with style tags into plain text and a list of styled spans. tokenize cuts the source
 * into text and tag tokens, matchTags marks the tags that form proper pairs, and parseRichText
 * walks the tokens with a stack of styles, writing text through append. Tokens keep their source
 * offsets, so a tag that found no partner can be copied out as written. The spans come out in
 * order and without gaps, which spanAt relies on for its search.
 */
#include "engine/ui/RichTextMarkup.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>

namespace eng {

namespace {

enum class TagKind { B, I, Color, Size, Link };

// color, size and link are filled only for an opening tag of that kind. matched is set later by
// matchTags, on both tags of a pair.
struct Token {
    std::size_t begin = 0, end = 0;  // source bytes
    bool isTag = false;
    bool closing = false;
    bool matched = false;
    TagKind kind = TagKind::B;
    Color color;
    float size = 0;
    std::string link;
};

// A size past this is a typing mistake, not a heading.
constexpr float kLargestTagSize = 1000.0f;

// Names are compared exactly, so "Red" is not found and its tag stays in the text.
constexpr std::array<std::pair<std::string_view, Color>, 22> kColorNames{{
    {"aqua", {0, 1, 1, 1}},
    {"black", {0, 0, 0, 1}},
    {"blue", {0, 0, 1, 1}},
    {"brown", {0.647f, 0.165f, 0.165f, 1}},
    {"cyan", {0, 1, 1, 1}},
    {"darkblue", {0, 0, 0.627f, 1}},
    {"fuchsia", {1, 0, 1, 1}},
    {"green", {0, 0.502f, 0, 1}},
    {"grey", {0.502f, 0.502f, 0.502f, 1}},
    {"lightblue", {0.678f, 0.847f, 0.902f, 1}},
    {"lime", {0, 1, 0, 1}},
    {"magenta", {1, 0, 1, 1}},
    {"maroon", {0.502f, 0, 0, 1}},
    {"navy", {0, 0, 0.502f, 1}},
    {"olive", {0.502f, 0.502f, 0, 1}},
    {"orange", {1, 0.647f, 0, 1}},
    {"purple", {0.502f, 0, 0.502f, 1}},
    {"red", {1, 0, 0, 1}},
    {"silver", {0.753f, 0.753f, 0.753f, 1}},
    {"teal", {0, 0.502f, 0.502f, 1}},
    {"white", {1, 1, 1, 1}},
    {"yellow", {1, 0.922f, 0.016f, 1}},
}};

// Strips one pair of equal quotes. The length check keeps a lone quote from being taken as both
// ends of a pair.
std::string_view unquoted(std::string_view value) {
    if (value.size() >= 2 && value.front() == value.back() &&
        (value.front() == '"' || value.front() == '\'')) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

std::optional<Color> colorValue(std::string_view value) {
    for (const auto& [name, color] : kColorNames) {
        if (name == value) {
            return color;
        }
    }
    if (value.empty() || value.front() != '#') {
        return std::nullopt;
    }
    return Color::fromHex(value);
}

std::optional<float> sizeValue(std::string_view value) {
    float size = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), size);
    // The number must use up the whole value, so "12px" is refused. from_chars also reads "inf"
    // and "nan", hence the test for a finite size.
    if (error != std::errc() || end != value.data() + value.size() || !std::isfinite(size) || size <= 0 ||
        size > kLargestTagSize) {
        return std::nullopt;
    }
    return size;
}

// The tag between '<' and '>' (exclusive), or nothing when it is not one we know.
std::optional<Token> readTag(std::string_view inner) {
    Token tag;
    tag.isTag = true;
    if (!inner.empty() && inner.front() == '/') {
        tag.closing = true;
        inner.remove_prefix(1);
    }
    // Splits at the first '=', so a link id may contain more of them: link=a=b has the id a=b.
    // Without one, substr takes the whole text as the name.
    const std::size_t equals = inner.find('=');
    const std::string_view name = inner.substr(0, equals);
    const std::string_view value =
        equals == std::string_view::npos ? std::string_view{} : unquoted(inner.substr(equals + 1));
    const bool hasValue = equals != std::string_view::npos;
    // Closing tags, b and i take no value: "/color=red" and "b=1" are not tags.
    if (tag.closing || name == "b" || name == "i") {
        if (hasValue) {
            return std::nullopt;
        }
    }
    if (name == "b") {
        tag.kind = TagKind::B;
    } else if (name == "i") {
        tag.kind = TagKind::I;
    } else if (name == "color") {
        tag.kind = TagKind::Color;
        if (!tag.closing) {
            const std::optional<Color> color = colorValue(value);
            if (!color) {
                return std::nullopt;
            }
            tag.color = *color;
        }
    } else if (name == "size") {
        tag.kind = TagKind::Size;
        if (!tag.closing) {
            const std::optional<float> size = sizeValue(value);
            if (!size) {
                return std::nullopt;
            }
            tag.size = *size;
        }
    } else if (name == "link") {
        tag.kind = TagKind::Link;
        if (!tag.closing) {
            if (value.empty()) {
                return std::nullopt;
            }
            tag.link = std::string(value);
        }
    } else {
        return std::nullopt;
    }
    return tag;
}

// The tokens cover the source in order without gaps, so copying them all out would give the text
// back. Neighbouring stretches of text are joined into one token.
std::vector<Token> tokenize(std::string_view text) {
    std::vector<Token> tokens;
    auto addText = [&](std::size_t begin, std::size_t end) {
        if (begin == end) {
            return;
        }
        if (!tokens.empty() && !tokens.back().isTag) {
            tokens.back().end = end;
        } else {
            Token text;
            text.begin = begin;
            text.end = end;
            tokens.push_back(std::move(text));
        }
    };
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t open = text.find('<', pos);
        if (open == std::string_view::npos) {
            break;
        }
        // A second '<' before any '>' means the first was plain text, and the scan starts again at
        // the second. In "a < b <b>" the text runs up to the last '<', and <b> is still found.
        const std::size_t close = text.find_first_of("<>", open + 1);
        if (close == std::string_view::npos || text[close] == '<') {
            addText(pos, close == std::string_view::npos ? text.size() : close);
            pos = close == std::string_view::npos ? text.size() : close;
            continue;
        }
        std::optional<Token> tag = readTag(text.substr(open + 1, close - open - 1));
        if (!tag) {
            // An unknown tag becomes text with its brackets, together with what stood before it.
            addText(pos, close + 1);
        } else {
            addText(pos, open);
            tag->begin = open;
            tag->end = close + 1;
            tokens.push_back(std::move(*tag));
        }
        pos = close + 1;
    }
    addText(pos, text.size());
    return tokens;
}

// A closing tag matches the innermost open one only, so matched pairs always nest; the rest is text.
void matchTags(std::vector<Token>& tokens) {
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        Token& token = tokens[i];
        if (!token.isTag) {
            continue;
        }
        if (!token.closing) {
            open.push_back(i);
        } else if (!open.empty() && tokens[open.back()].kind == token.kind) {
            tokens[open.back()].matched = true;
            token.matched = true;
            open.pop_back();
        }
    }
}

void append(RichTextMarkup& out, std::string_view piece, const RichStyle& style) {
    if (piece.empty()) {
        return;
    }
    const std::size_t begin = out.plain.size();
    out.plain.append(piece);
    // Joins pieces of equal style, so a pair of tags around nothing does not split a span. Two
    // links with the same id still differ, as each has its own index.
    if (!out.spans.empty() && out.spans.back().style == style) {
        out.spans.back().end = out.plain.size();
    } else {
        out.spans.push_back(RichSpan{begin, out.plain.size(), style});
    }
}

// Takes the enclosing style by value and changes one property, so nested tags add up and the
// caller's copy is kept for the closing tag.
RichStyle opened(RichStyle style, const Token& tag, RichTextMarkup& out) {
    switch (tag.kind) {
        case TagKind::B:
            style.bold = true;
            break;
        case TagKind::I:
            style.italic = true;
            break;
        case TagKind::Color:
            style.color = tag.color;
            break;
        case TagKind::Size:
            style.size = tag.size;
            break;
        case TagKind::Link:
            // The index is read before the push, so it points at the entry added next. Only
            // matched tags get here, so links holds no id of a tag left in the text.
            style.link = static_cast<int>(out.links.size());
            out.links.push_back(tag.link);
            break;
    }
    return style;
}

}  // namespace

// Finds the first span that begins after the offset and steps back one. With spans beginning at 0,
// 3 and 6, offset 3 gives the second; an offset past the end gives the last. There must be at
// least one span, which both functions below see to, even for empty text.
const RichSpan& RichTextMarkup::spanAt(std::size_t offset) const {
    auto it = std::upper_bound(spans.begin(), spans.end(), offset,
                               [](std::size_t value, const RichSpan& span) { return value < span.begin; });
    return it == spans.begin() ? spans.front() : *(it - 1);
}

RichTextMarkup plainRichText(std::string_view text, const RichStyle& base) {
    RichTextMarkup out;
    out.plain = std::string(text);
    out.spans.push_back(RichSpan{0, out.plain.size(), base});
    return out;
}

// "Hi <b>you</b>!" gives the plain text "Hi you!" with spans 0-3, 3-6 (bold) and 6-7.
RichTextMarkup parseRichText(std::string_view text, const RichStyle& base) {
    std::vector<Token> tokens = tokenize(text);
    matchTags(tokens);
    RichTextMarkup out;
    std::vector<RichStyle> styles{base};
    for (const Token& token : tokens) {
        if (!token.isTag || !token.matched) {
            append(out, text.substr(token.begin, token.end - token.begin), styles.back());
        } else if (token.closing) {
            // Matched pairs nest, so this removes the style its own opening tag pushed, and the
            // base at the bottom stays.
            styles.pop_back();
        } else {
            styles.push_back(opened(styles.back(), token, out));
        }
    }
    if (out.spans.empty()) {
        out.spans.push_back(RichSpan{0, 0, base});
    }
    return out;
}

}  // namespace eng
