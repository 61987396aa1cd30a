/*
 * Turns a string and its settings into positioned glyphs, line rects, link rects and preferred
 * sizes. layoutText() checks the settings, bounds the text, parses the tags and, under the
 * registry's lock, runs a Layouter. That splits the plain text at line breaks, has ParagraphShaper
 * shape each paragraph into glyphs with break marks, cuts these into lines with lineEnd() and
 * makeLine(), and only then places them, since alignment and truncation need the line heights
 * first. Byte offsets into the plain text tie glyphs to their characters and styles, and lines and
 * spans are pointers into data the Layouter owns.
 */
#include "engine/ui/TextLayout.h"

#include <hb.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "engine/ui/Fonts.h"
#include "engine/ui/RichTextMarkup.h"

namespace eng {

namespace {

// Without any face: an em box's share per character, wide scripts a full em.
constexpr float kFixedAdvance = 0.5f;
constexpr float kFixedWideAdvance = 1.0f;
constexpr float kFixedAscent = 0.8f;
// At size 10 a line without a face is 12 high, with its baseline 8 below the top.
constexpr float kFixedLineHeight = 1.2f;
// Cluster offsets are 32-bit and HarfBuzz takes int lengths; no label comes near this.
constexpr std::size_t kLongestText = std::size_t{1} << 24;
// Rounding of summed advances must not wrap a line that fits exactly.
constexpr float kFitSlack = 1e-3f;

// The offset counts bytes in the whole plain text, not in the paragraph, so it compares directly
// with glyph clusters and can be passed to spanAt().
struct CharAt {
    std::size_t offset = 0;
    char32_t code = 0;
};

// The kind of break allowed before a glyph. lineEnd() prefers a Space break even when a Cluster
// break lies further along the line.
enum class Break : std::uint8_t { None, Cluster, Space };

// One glyph after shaping, already scaled to its size. A face of -1 means the fixed advances were
// used; cluster is a byte offset in the whole plain text. The span points into the markup, which
// must outlive the glyph.
struct Shaped {
    std::uint32_t glyph = 0;
    int face = -1;
    float advance = 0;
    Vector2 offset;  // from the pen, y downward
    std::size_t cluster = 0;
    float size = 0;
    Break breakBefore = Break::None;
    bool space = false;
    const RichSpan* span = nullptr;
};

struct Metrics {
    float ascent = 0;
    float height = 0;
};

// A range of one paragraph's glyphs. It keeps a pointer to the vector, which must stay in place
// and unchanged as long as the line is used.
struct TextLine {
    const std::vector<Shaped>* glyphs = nullptr;
    std::size_t begin = 0, end = 0;  // glyph indices, trailing spaces left out
    float width = 0;
    Metrics metrics;
};

struct HbBufferDeleter {
    void operator()(hb_buffer_t* buffer) const { hb_buffer_destroy(buffer); }
};

bool isSpace(char32_t c) {
    // U+00A0 and U+202F are left out, so they neither offer a break nor get trimmed at a line's
    // end; the two lists below bind them to their neighbours.
    return c == ' ' || c == '\t' || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x205F || c == 0x3000;
}

// Control characters draw nothing; a tab is as wide as this many spaces.
bool isControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}
constexpr float kSpacesPerTab = 4;

bool isWide(char32_t c) {
    const FontScript script = fontScriptOf(c);
    return script == FontScript::Hangul || script == FontScript::Han || script == FontScript::Kana;
}

// Closing punctuation, no-break spaces and the Thai vowels written after their consonant.
bool noBreakBefore(char32_t c) {
    // Straight quotes stand in this list and in the one of noBreakAfter(), so no cluster break
    // falls on either side of them. A break after a space ignores both lists.
    constexpr std::u32string_view kChars =
        U"!?.,;:)]}%'\"\u00A0\u00BB\u2019\u201D\u2026\u202F\u2060"
        U"\u3001\u3002\u300D\u300F\uFF01\uFF09\uFF0C\uFF1F"
        U"\u0E2F\u0E30\u0E32\u0E33\u0E45\u0E46";
    return kChars.find(c) != std::u32string_view::npos;
}

// Opening punctuation, no-break spaces and the Thai vowels written before their consonant.
bool noBreakAfter(char32_t c) {
    constexpr std::u32string_view kChars =
        U"([{'\"\u00A0\u00AB\u2018\u201C\u202F\u2060\u300C\u300E\uFF08"
        U"\u0E40\u0E41\u0E42\u0E43\u0E44";
    return kChars.find(c) != std::u32string_view::npos;
}

// Decodes bytes [begin, end) into characters with strictly ascending offsets, the order indexAt()
// needs for its binary search. A byte that does not decode becomes U+FFFD and advances by one, so
// the loop ends on malformed input too.
std::vector<CharAt> decodeRange(std::string_view text, std::size_t begin, std::size_t end) {
    std::vector<CharAt> chars;
    for (std::size_t pos = begin; pos < end;) {
        const std::optional<Utf8Char> c = decodeUtf8(text.substr(pos, end - pos));
        chars.push_back(CharAt{pos, c ? c->code : U'\uFFFD'});
        pos += c ? c->length : 1;
    }
    return chars;
}

FontStyle fontStyleOf(const RichStyle& style) {
    if (style.bold) {
        return style.italic ? FontStyle::BoldAndItalic : FontStyle::Bold;
    }
    return style.italic ? FontStyle::Italic : FontStyle::Normal;
}

Metrics metricsOf(const FontRegistry& fonts, int face, float size) {
    if (face < 0) {
        return {size * kFixedAscent, size * kFixedLineHeight};
    }
    const FontFace& f = fonts.face(face);
    // Face metrics are in font units: at size 20 with 1000 units per em, an ascender of 800
    // becomes 16.
    const float scale = size / f.unitsPerEm;
    return {f.ascender * scale, f.lineHeight * scale};
}

// Shapes one paragraph (no line breaks inside) run by run, a run being one face at one size.
class ParagraphShaper {
public:
    ParagraphShaper(FontRegistry& fonts, const FontEntry& font, const RichTextMarkup& markup, bool fixed)
        : fonts_(fonts), font_(font), markup_(markup), fixed_(fixed), buffer_(hb_buffer_create()) {}

    // Shapes bytes [begin, end) of the plain text; an empty range gives no glyphs. Only a change
    // of face or size ends a run. A change of colour or link does not, so shaping carries on
    // across such tags, and markBreaks() finds each glyph's style afterwards by its cluster.
    std::vector<Shaped> shape(std::size_t begin, std::size_t end) {
        begin_ = begin;
        end_ = end;
        chars_ = decodeRange(markup_.plain, begin, end);
        std::vector<Shaped> glyphs;
        int previous = -1;
        std::size_t runStart = 0;
        for (std::size_t i = 0; i < chars_.size(); ++i) {
            const RichSpan& span = markup_.spanAt(chars_[i].offset);
            const int face = fixed_ ? -1 : faceFor(chars_[i].code, fontStyleOf(span.style), previous);
            if (i > 0 &&
                (face != previous || span.style.size != markup_.spanAt(chars_[runStart].offset).style.size)) {
                shapeRun(previous, runStart, i, glyphs);
                runStart = i;
            }
            previous = face;
        }
        if (!chars_.empty()) {
            shapeRun(previous, runStart, chars_.size(), glyphs);
        }
        markBreaks(glyphs);
        return glyphs;
    }

private:
    // A control character stays in the face around it (it is drawn as nothing there).
    int faceFor(char32_t code, FontStyle style, int previous) {
        // Keeping the previous face stops a control character from splitting a run. At the
        // paragraph's start there is none, so the face for a space is taken.
        if (isControl(code)) {
            return previous >= 0 ? previous : fonts_.faceFor(font_, U' ', style, -1);
        }
        return fonts_.faceFor(font_, code, style, previous);
    }

    // The index of the character at byte `offset` of the plain text.
    std::size_t indexAt(std::size_t offset) const {
        const auto at = std::lower_bound(chars_.begin(), chars_.end(), offset,
                                         [](const CharAt& c, std::size_t value) { return c.offset < value; });
        return static_cast<std::size_t>(at - chars_.begin());
    }

    char32_t codeAt(std::size_t offset) const {
        const std::size_t index = indexAt(offset);
        return index < chars_.size() ? chars_[index].code : U' ';
    }

    // Fonts have no glyph for a tab or other control; a space glyph draws nothing in their place.
    void quietControl(Shaped& glyph, hb_codepoint_t space, float spaceAdvance) const {
        const char32_t code = codeAt(glyph.cluster);
        if (isControl(code)) {
            glyph.glyph = space;
            // With a space 5 wide a tab advances 20. Other controls keep their glyph entry but
            // take no width.
            glyph.advance = code == U'\t' ? spaceAdvance * kSpacesPerTab : 0.0f;
            glyph.offset = Vector2();
        }
    }

    void shapeRun(int face, std::size_t first, std::size_t last, std::vector<Shaped>& out) {
        const std::size_t runBegin = chars_[first].offset;
        // The run ends where the next one's first character begins; the last run ends with the
        // paragraph, as there is no such character to ask.
        const std::size_t runEnd = last < chars_.size() ? chars_[last].offset : end_;
        const float size = markup_.spanAt(runBegin).style.size;
        if (face < 0) {
            for (std::size_t i = first; i < last; ++i) {
                Shaped glyph;
                glyph.advance = size * (isWide(chars_[i].code) ? kFixedWideAdvance : kFixedAdvance);
                glyph.cluster = chars_[i].offset;
                glyph.size = size;
                // Glyph 0 serves here since there is no face to look a space up in; the call still
                // matters for the widths of tabs and other controls.
                quietControl(glyph, 0, size * kFixedAdvance);
                out.push_back(glyph);
            }
            return;
        }
        const FontFace& f = fonts_.face(face);
        hb_buffer_t* buffer = buffer_.get();
        // The one buffer serves every run, so the glyphs of the run before must be cleared out
        // first.
        hb_buffer_clear_contents(buffer);
        // The whole paragraph goes in as context, so that shaping at a run's edge sees its neighbours.
        hb_buffer_add_utf8(buffer, markup_.plain.data() + begin_, static_cast<int>(end_ - begin_),
                           static_cast<unsigned>(runBegin - begin_), static_cast<int>(runEnd - runBegin));
        // Direction, script and language are guessed from the buffer's text, so this has to come
        // after the text is added and before shaping.
        hb_buffer_guess_segment_properties(buffer);
        hb_shape(f.hb, buffer, nullptr, 0);
        unsigned count = 0;
        const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, nullptr);
        const float scale = size / f.unitsPerEm;
        hb_codepoint_t space = 0;
        hb_font_get_nominal_glyph(f.hb, U' ', &space);
        const float spaceAdvance = static_cast<float>(hb_font_get_glyph_h_advance(f.hb, space)) * scale;
        for (unsigned i = 0; i < count; ++i) {
            Shaped glyph;
            glyph.glyph = infos[i].codepoint;
            glyph.face = face;
            glyph.advance = static_cast<float>(positions[i].x_advance) * scale;
            // HarfBuzz offsets point upward for positive y, while the layout's y runs downward,
            // hence the sign.
            glyph.offset = Vector2(static_cast<float>(positions[i].x_offset) * scale,
                                   -static_cast<float>(positions[i].y_offset) * scale);
            // HarfBuzz counts clusters from the start of the text it was handed, which is the
            // paragraph. In a paragraph starting at byte 12, cluster 3 is byte 15 of the plain
            // text.
            glyph.cluster = begin_ + infos[i].cluster;
            glyph.size = size;
            quietControl(glyph, space, spaceAdvance);
            out.push_back(glyph);
        }
    }

    // Spaces are break points; so is every boundary between two clusters, for words that do not fit
    // a line by themselves (and for Thai, which writes none).
    void markBreaks(std::vector<Shaped>& glyphs) const {
        for (std::size_t g = 0; g < glyphs.size(); ++g) {
            Shaped& glyph = glyphs[g];
            // A glyph made from several characters, such as a ligature, takes the style of the one
            // its cluster names.
            glyph.span = &markup_.spanAt(glyph.cluster);
            const std::size_t index = indexAt(glyph.cluster);
            const char32_t code = index < chars_.size() ? chars_[index].code : U' ';
            glyph.space = isSpace(code);
            // Clusters run backwards inside right-to-left runs; those are kept whole.
            if (g == 0 || glyph.cluster <= glyphs[g - 1].cluster || glyph.space || index == 0 ||
                index >= chars_.size()) {
                continue;
            }
            const char32_t before = chars_[index - 1].code;
            if (isSpace(before)) {
                glyph.breakBefore = Break::Space;
            } else if (!noBreakBefore(code) && !noBreakAfter(before)) {
                glyph.breakBefore = Break::Cluster;
            }
        }
    }

    FontRegistry& fonts_;
    const FontEntry& font_;
    const RichTextMarkup& markup_;
    bool fixed_;
    std::unique_ptr<hb_buffer_t, HbBufferDeleter> buffer_;
    std::size_t begin_ = 0, end_ = 0;
    std::vector<CharAt> chars_;
};

// Where the line from `start` ends: at the last space that fits, else the last cluster boundary that
// fits, else (one cluster wider than the line) at the next boundary.
std::size_t lineEnd(const std::vector<Shaped>& glyphs, std::size_t start, std::optional<float> width) {
    float pen = 0;
    std::size_t lastSpace = start, lastCluster = start;
    bool overflowing = false;
    for (std::size_t i = start; i < glyphs.size(); ++i) {
        if (i > start) {
            // In a width of 3 with advances of 5, the first glyph already overflows with no break
            // behind it, so the line ends at the next glyph that allows one.
            if (overflowing && glyphs[i].breakBefore != Break::None) {
                return i;
            }
            if (glyphs[i].breakBefore == Break::Space) {
                lastSpace = i;
            } else if (glyphs[i].breakBefore == Break::Cluster) {
                lastCluster = i;
            }
        }
        pen += glyphs[i].advance;
        // A space never causes the overflow: it may hang past the edge, since it is trimmed from
        // the line anyway.
        if (width && !overflowing && !glyphs[i].space && pen > *width + kFitSlack) {
            if (lastSpace > start) {
                return lastSpace;
            }
            if (lastCluster > start) {
                return lastCluster;
            }
            overflowing = true;
        }
    }
    return glyphs.size();
}

TextLine makeLine(const FontRegistry& fonts, const std::vector<Shaped>& glyphs, std::size_t begin,
                  std::size_t end, Metrics empty) {
    TextLine line;
    line.glyphs = &glyphs;
    line.begin = begin;
    line.end = end;
    // Trailing spaces count neither for the width nor for alignment, so centred and right-aligned
    // lines sit by their visible end.
    while (line.end > line.begin && glyphs[line.end - 1].space) {
        --line.end;
    }
    for (std::size_t i = line.begin; i < line.end; ++i) {
        line.width += glyphs[i].advance;
    }
    // A line of spaces only still takes the height of its spaces.
    const std::size_t last = line.end > line.begin ? line.end : end;
    for (std::size_t i = begin; i < last; ++i) {
        const Metrics m = metricsOf(fonts, glyphs[i].face, glyphs[i].size);
        // Ascent and height are maximised separately, so the largest face or size on the line sets
        // its baseline and its height.
        line.metrics.ascent = std::max(line.metrics.ascent, m.ascent);
        line.metrics.height = std::max(line.metrics.height, m.height);
    }
    // Without glyphs there is nothing to measure; the caller's metrics give a blank line its
    // height.
    if (begin == last) {
        line.metrics = empty;
    }
    return line;
}

// The share of the free width that goes to the left of a line: in a rect 100 wide, a line of 40
// starts at 0, 30 or 60.
float horizontalShare(TextAnchor anchor) {
    switch (anchor) {
        case TextAnchor::UpperCenter:
        case TextAnchor::MiddleCenter:
        case TextAnchor::LowerCenter:
            return 0.5f;
        case TextAnchor::UpperRight:
        case TextAnchor::MiddleRight:
        case TextAnchor::LowerRight:
            return 1.0f;
        default:
            return 0.0f;
    }
}

float verticalShare(TextAnchor anchor) {
    switch (anchor) {
        case TextAnchor::MiddleLeft:
        case TextAnchor::MiddleCenter:
        case TextAnchor::MiddleRight:
            return 0.5f;
        case TextAnchor::LowerLeft:
        case TextAnchor::LowerCenter:
        case TextAnchor::LowerRight:
            return 1.0f;
        default:
            return 0.0f;
    }
}

// A caller's mistake is named; the text is still laid out with a sound value in its place.
TextSettings checked(const TextSettings& settings) {
    TextSettings s = settings;
    auto fix = [](float& value, float fallback, const char* what) {
        // The warning is built before the assignment, so it reports the rejected value.
        Log::warning(std::string("layoutText: ") + what + " is " + std::to_string(value) + "; " +
                     std::to_string(fallback) + " is used");
        value = fallback;
    };
    if (!std::isfinite(s.fontSize) || s.fontSize < 0) {
        fix(s.fontSize, 0, "fontSize");
    }
    if (!std::isfinite(s.lineSpacing) || s.lineSpacing < 0) {
        fix(s.lineSpacing, 1, "lineSpacing");
    }
    // Only NaN is replaced in the extents. An infinite width is let through, and buildLines()
    // takes it as no wrapping.
    if (std::isnan(s.extents.x)) {
        fix(s.extents.x, 0, "extents.x");
    }
    if (std::isnan(s.extents.y)) {
        fix(s.extents.y, 0, "extents.y");
    }
    return s;
}

std::string_view bounded(std::string_view text) {
    if (text.size() <= kLongestText) {
        return text;
    }
    std::size_t cut = kLongestText;
    // text[cut] is the first byte dropped. While it is a UTF-8 continuation byte the cut moves
    // back, so that no character is split; at most the text shrinks a few bytes further for valid
    // UTF-8.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    Log::warning("layoutText: a text of " + std::to_string(text.size()) + " bytes is cut to its first " +
                 std::to_string(cut));
    return text.substr(0, cut);
}

// Holds the state of one layout and is good for a single run(), which moves the plain text and
// link rects out into the result.
class Layouter {
public:
    Layouter(FontRegistry& fonts, const TextSettings& settings, RichTextMarkup markup)
        : fonts_(fonts), settings_(settings), markup_(std::move(markup)), linkRects_(markup_.links.size()) {}

    TextLayoutResult run() {
        TextLayoutResult result;
        if (!markup_.plain.empty()) {
            const FontEntry& font = fonts_.font(settings_.font);
            const int primary = fonts_.primaryFace(font);
            // Without a primary face the whole text uses the fixed advances, and no face is looked
            // up per character.
            ParagraphShaper shaper(fonts_, font, markup_, primary < 0);
            buildLines(shaper, primary, result);
            place(result);
        }
        // Every link gets an entry, even one with no placed glyphs; its rects are then empty and
        // no point can hit it.
        result.links.resize(markup_.links.size());
        for (std::size_t i = 0; i < markup_.links.size(); ++i) {
            result.links[i].id = markup_.links[i];
            result.links[i].rects = std::move(linkRects_[i]);
        }
        // Moved out last, because shaping and line splitting read the plain text by offset.
        result.plainText = std::move(markup_.plain);
        return result;
    }

private:
    void buildLines(ParagraphShaper& shaper, int primary, TextLayoutResult& result) {
        const std::string& plain = markup_.plain;
        std::optional<float> width;
        if (settings_.horizontalOverflow == HorizontalWrapMode::Wrap && settings_.extents.x > 0 &&
            std::isfinite(settings_.extents.x)) {
            width = settings_.extents.x;
        }
        std::size_t begin = 0;
        // The test includes begin == size, so a text ending in a line break gets a last blank
        // line: "a\n" gives two lines.
        while (begin <= plain.size()) {
            std::size_t end = plain.find_first_of("\r\n", begin);
            end = end == std::string::npos ? plain.size() : end;
            const std::vector<Shaped>& glyphs = paragraphs_.emplace_back(shaper.shape(begin, end));
            const Metrics empty = metricsOf(fonts_, primary, markup_.spanAt(begin).style.size);
            // Measured over the whole paragraph before it is wrapped, so the preferred width does
            // not depend on the rect's width.
            result.preferredWidth =
                std::max(result.preferredWidth, makeLine(fonts_, glyphs, 0, glyphs.size(), empty).width);
            std::size_t start = 0;
            // The body runs at least once, so an empty paragraph still adds a line.
            do {
                const std::size_t stop = lineEnd(glyphs, start, width);
                lines_.push_back(makeLine(fonts_, glyphs, start, stop, empty));
                start = stop;
            } while (start < glyphs.size());
            if (end == plain.size()) {
                break;
            }
            // The pair "\r\n" counts as one break; a lone '\r' or '\n' is one byte and a break by
            // itself.
            begin = end + (plain.compare(end, 2, "\r\n") == 0 ? 2 : 1);
        }
        // Summed before place() drops anything, so the preferred height also covers lines that get
        // truncated.
        for (const TextLine& line : lines_) {
            result.preferredHeight += line.metrics.height * settings_.lineSpacing;
        }
    }

    void place(TextLayoutResult& result) {
        std::size_t kept = lines_.size();
        const float bottom = settings_.extents.y;
        if (settings_.verticalOverflow == VerticalWrapMode::Truncate && bottom > 0) {
            float y = 0;
            for (std::size_t i = 0; i < lines_.size(); ++i) {
                y += lines_[i].metrics.height * settings_.lineSpacing;
                if (i > 0 && y > bottom + kFitSlack) {
                    kept = i;
                    break;
                }
            }
        }
        // Only the kept lines count here, so vertical alignment centres or lowers what is shown.
        // Kept lines taller than the rect give a negative top under the middle and lower anchors.
        float height = 0;
        for (std::size_t i = 0; i < kept; ++i) {
            height += lines_[i].metrics.height * settings_.lineSpacing;
        }
        const float vertical = verticalShare(settings_.alignment);
        float top = vertical > 0 ? (settings_.extents.y - height) * vertical : 0.0f;
        const float share = horizontalShare(settings_.alignment);
        for (std::size_t i = 0; i < kept; ++i) {
            const TextLine& line = lines_[i];
            const float advance = line.metrics.height * settings_.lineSpacing;
            // The test also avoids a product with zero: an infinite width times 0 would give NaN
            // for left-aligned text.
            const float left = share > 0 ? (settings_.extents.x - line.width) * share : 0.0f;
            result.lineRects.emplace_back(left, top, line.width, advance);
            placeGlyphs(line, Vector2(left, top + line.metrics.ascent), advance, result);
            top += advance;
        }
    }

    void placeGlyphs(const TextLine& line, Vector2 pen, float lineAdvance, TextLayoutResult& result) {
        // One slot per link for this line alone, holding the leftmost and rightmost x its glyphs
        // reach. A link wrapped over two lines thus adds one rect from each call.
        std::vector<std::optional<std::pair<float, float>>> linkSpans(markup_.links.size());
        const float top = pen.y - line.metrics.ascent;
        for (std::size_t i = line.begin; i < line.end; ++i) {
            const Shaped& shaped = (*line.glyphs)[i];
            const RichStyle& style = shaped.span->style;
            LaidOutGlyph glyph;
            glyph.glyphIndex = shaped.glyph;
            glyph.face = shaped.face;
            glyph.position = pen + shaped.offset;
            glyph.size = shaped.size;
            glyph.color = style.color;
            glyph.cluster = static_cast<std::uint32_t>(shaped.cluster);
            glyph.advance = shaped.advance;
            glyph.bold = style.bold;
            glyph.italic = style.italic;
            result.glyphs.push_back(glyph);
            if (style.link >= 0) {
                auto& span = linkSpans[static_cast<std::size_t>(style.link)];
                const float right = pen.x + shaped.advance;
                span = span ? std::pair(std::min(span->first, pen.x), std::max(span->second, right))
                            : std::pair(pen.x, right);
            }
            pen.x += shaped.advance;
        }
        for (std::size_t link = 0; link < linkSpans.size(); ++link) {
            // Slots still unset belong to links with no glyph on this line. The rect is as tall as
            // the line's advance, so line spacing also changes the clickable height.
            if (const auto& span = linkSpans[link]) {
                linkRects_[link].emplace_back(span->first, top, span->second - span->first, lineAdvance);
            }
        }
    }

    FontRegistry& fonts_;
    const TextSettings& settings_;
    // Must stay declared before linkRects_, whose size the constructor reads from this member
    // after the move.
    RichTextMarkup markup_;
    std::deque<std::vector<Shaped>> paragraphs_;  // the lines point into these; a deque keeps them in place
    std::vector<TextLine> lines_;
    std::vector<std::vector<Rect>> linkRects_;
};

}  // namespace

TextLayoutResult layoutText(std::string_view text, const TextSettings& settings) {
    return layoutText(text, settings, FontRegistry::shared());
}

TextLayoutResult layoutText(std::string_view text, const TextSettings& settings, FontRegistry& fonts) {
    const TextSettings s = checked(settings);
    // The last value, -1, means no link; placeGlyphs() collects rects only for indices from zero
    // up.
    const RichStyle base{s.fontSize, s.color,
                         s.style == FontStyle::Bold || s.style == FontStyle::BoldAndItalic,
                         s.style == FontStyle::Italic || s.style == FontStyle::BoldAndItalic, -1};
    text = bounded(text);
    RichTextMarkup markup =
        s.richText == RichText::On ? parseRichText(text, base) : plainRichText(text, base);
    // Held until the result is complete, since face lookup, shaping and metrics all go through the
    // registry. Parsing does not take the registry and is done before the lock.
    std::lock_guard lock(fonts.mutex());
    return Layouter(fonts, s, std::move(markup)).run();
}

}  // namespace eng
