#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace eng {

class FontRegistry;

// Where one rasterised glyph sits in the atlas and how it hangs off the pen.
struct AtlasGlyph {
    int page = 0;
    Rect uv;          // in the page, 0..1, from its top left
    Vector2 bearing;  // the bitmap's top-left corner from the pen position, pixels, x right, y up
    Vector2 size;     // the bitmap's size in pixels; zero for a glyph with no ink (a space)
};

// Glyph bitmaps rendered by FreeType from the font registry's faces, packed into square pages of
// 8-bit coverage. A glyph is rendered once per face, glyph, pixel size and synthesised style.
class GlyphAtlas {
public:
    static constexpr int kPageSize = 1024;
    // When this many pages are full, the atlas is cleared and fills again.
    static constexpr int kMaxPages = 4;
    // Pixel sizes are rounded to whole pixels and kept within this range.
    static constexpr int kMinPixelSize = 4;
    static constexpr int kMaxPixelSize = 256;

    explicit GlyphAtlas(FontRegistry& fonts);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // The glyph, rendering it first when it is new; null when the face did not open or the glyph
    // cannot be rendered. `bold` and `italic` are the style the text asks for (a laid-out glyph's
    // flags): a face that is not of that style is emboldened or slanted, one that is is drawn as it is.
    // The pointer stays valid until the atlas is cleared.
    const AtlasGlyph* glyph(int face, std::uint32_t glyphIndex, float pixelSize, bool bold, bool italic);

    int pageCount() const;
    // kPageSize * kPageSize bytes of coverage, rows from the top; empty for a page that is not there.
    const std::vector<std::uint8_t>& pagePixels(int page) const;
    // Changes whenever a glyph is added to the page or the atlas is cleared; a version is never
    // given out twice, so a back end that kept a page's version sees a cleared page as changed.
    std::uint64_t pageVersion(int page) const;
    // Drops every glyph (when the pages are full); the next frame renders what it needs again.
    void clear();
    // How many times the atlas was cleared: glyphs handed out before a clear have moved.
    std::uint64_t clearCount() const;

    // The atlas over FontRegistry::shared(), for the window's back end.
    static GlyphAtlas& shared();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
