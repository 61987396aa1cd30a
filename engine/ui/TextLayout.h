#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace eng {

// Where a text sits in its rect.
enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
enum class RichText { Off, On };

struct TextSettings {
    std::string font;  // a font name from the font registry; empty for the default face
    float fontSize = 14.0f;
    FontStyle style = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    RichText richText = RichText::On;
    float lineSpacing = 1.0f;
    Color color{1, 1, 1, 1};
    Vector2 extents;  // the rect's size in canvas units; its width bounds wrapping
};

// All positions and rects below are in the text rect's space: origin at its top-left corner, x to the
// right, y downward, in canvas units.
struct LaidOutGlyph {
    std::uint32_t glyphIndex = 0;  // in its face
    int face = 0;                  // index into the font registry's faces
    Vector2 position;              // pen position on the baseline
    float size = 0;                // after <size> tags
    Color color;                   // after <color> tags
    std::uint32_t cluster = 0;     // byte offset of its character in the plain text
    float advance = 0;             // how far the pen moves after it
    // The style asked for (settings, <b>, <i>); when the face itself is not of that style (no bold or
    // italic face for the script) the renderer emboldens or slants it.
    bool bold = false;
    bool italic = false;
};

struct TextLink {
    std::string id;          // <link="id">...</link>
    std::vector<Rect> rects;  // one per line the link spans
};

struct TextLayoutResult {
    std::vector<LaidOutGlyph> glyphs;
    std::vector<Rect> lineRects;
    std::vector<TextLink> links;
    std::string plainText;  // the text without rich-text tags
    float preferredWidth = 0;   // unwrapped width of the widest line
    float preferredHeight = 0;  // height of all lines when wrapped to extents.x (unwrapped under Overflow)
};

class FontRegistry;

// Shapes and lays out `text` in the faces of the font registry, falling back per script.
// Lines wrap at spaces; a word wider than the line breaks between its characters (Thai and Korean
// included). A width of zero or less does not wrap. Tags that are unknown, malformed or not closed
// are shown as text. Under VerticalWrapMode::Truncate with a height above zero, lines past the
// bottom are dropped (the first is always kept).
TextLayoutResult layoutText(std::string_view text, const TextSettings& settings);
// The same with a registry of the caller's (tests, tools); the one above uses FontRegistry::shared().
TextLayoutResult layoutText(std::string_view text, const TextSettings& settings, FontRegistry& fonts);

}  // namespace eng
