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
    Rect uv;             // in the page, 0..1, from its top left
    Vector2 bearing;     // the bitmap's top-left corner from the pen position, pixels, x right, y up
    Vector2 size;        // the bitmap's size in pixels; zero for a glyph with no ink (a space)
};

// Glyph bitmaps rendered by FreeType from the font registry's faces, packed into square pages of
// 8-bit coverage. A glyph is rendered once per face, glyph, pixel size and synthesised style.
class GlyphAtlas {
public:
    static constexpr int kPageSize = 1024;
    // Pixel sizes are rounded to whole pixels and kept within this range.
    static constexpr int kMinPixelSize = 4;
    static constexpr int kMaxPixelSize = 256;

    explicit GlyphAtlas(FontRegistry& fonts);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // The glyph, rendering it first when it is new; null when the face did not open or the glyph
    // cannot be rendered. Bold and italic are synthesised (emboldened, slanted) by the caller's
    // asking: the layout sets them only when the face is not of that style.
    const AtlasGlyph* glyph(int face, std::uint32_t glyphIndex, float pixelSize, bool bold, bool italic);

    int pageCount() const;
    // kPageSize * kPageSize bytes of coverage, rows from the top.
    const std::vector<std::uint8_t>& pagePixels(int page) const;
    // Changes whenever a glyph is added to the page or the atlas is cleared.
    std::uint64_t pageVersion(int page) const;
    // Drops every glyph (when the pages are full); the next frame renders what it needs again.
    void clear();

    // The atlas over FontRegistry::shared(), for the window's back end.
    static GlyphAtlas& shared();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
