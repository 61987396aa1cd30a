/*
 * Renders glyphs on request and packs them into coverage pages for a back end to upload. A request
 * becomes a 64-bit key; a hit returns the stored entry, a miss renders the outline under the font
 * registry's lock, copies the bitmap out and places it on the last page. Pages are filled in rows
 * called shelves, and when the last allowed page is full everything is dropped and packing starts
 * again. Faces are never opened here: the text layout has to have opened them first. Page versions
 * and the clear count tell users of the atlas when their copies or pointers are out of date.
 */
#include "engine/ui/GlyphAtlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/ui/Fonts.h"
#include "engine/ui/TextLayout.h"

namespace eng {

namespace {

// One empty pixel between neighbours and between shelves, so that blended sampling at a glyph's
// edge meets blank coverage and not the next glyph.
constexpr int kGap = 1;
// New shelves are this many rows high at least, so that glyphs of one size share them.
constexpr int kShelfStep = 4;
// How far a synthesised italic leans: x moves by this much per unit of height.
constexpr FT_Fixed kSlant = 0x0366A;  // about 0.21, a 12 degree slant
// A synthesised bold widens strokes by this share of the em.
constexpr int kEmboldenShare = 24;

bool isBold(FontStyle style) {
    return style == FontStyle::Bold || style == FontStyle::BoldAndItalic;
}
bool isItalic(FontStyle style) {
    return style == FontStyle::Italic || style == FontStyle::BoldAndItalic;
}

// Rounds after clamping: 12.4 gives 12, 12.5 gives 13 and 300 gives 256. NaN is handled first
// because it passes through a clamp unchanged and has no integer to round to.
int pixelSizeOf(float size) {
    if (std::isnan(size)) {
        return GlyphAtlas::kMinPixelSize;
    }
    const float clamped = std::clamp(size, static_cast<float>(GlyphAtlas::kMinPixelSize),
                                     static_cast<float>(GlyphAtlas::kMaxPixelSize));
    return static_cast<int>(std::lround(clamped));
}

// One row of glyphs on a page: `y` is its top, `x` the first free column.
struct Shelf {
    int y = 0;
    int height = 0;
    int x = 0;
};

// `nextShelfY` is where the next shelf would start, below the gap after the last one.
struct Page {
    std::vector<std::uint8_t> pixels;
    std::vector<Shelf> shelves;
    int nextShelfY = 0;
};

struct Slot {
    int page = 0;
    int x = 0;
    int y = 0;
};

// A rendered coverage bitmap, rows from the top.
struct Bitmap {
    // `left` and `top` place the bitmap's top-left corner relative to the pen, with `top` counted
    // upwards from the baseline.
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    std::vector<std::uint8_t> rows;
};

}  // namespace

struct GlyphAtlas::Impl {
    struct Entry {
        AtlasGlyph glyph;
        bool rendered = false;  // false: the glyph failed, asked again it is still null
    };

    FontRegistry& fonts;
    std::vector<Page> pages;
    std::vector<std::uint64_t> versions;
    std::unordered_map<std::uint64_t, Entry> glyphs;  // nodes stay put, so handed-out pointers hold
    // Runs on through clear(), so that pages made afterwards get versions not given out before.
    // Page versions start at 1, which leaves 0 for a page that does not exist.
    std::uint64_t lastVersion = 0;
    std::uint64_t clears = 0;
    bool fullLogged = false;

    explicit Impl(FontRegistry& f) : fonts(f) {}

    // Must follow every change to a page's pixels, or a back end comparing versions would keep its
    // old copy.
    void touch(int page) { versions[static_cast<std::size_t>(page)] = ++lastVersion; }

    void addPage() {
        Page page;
        page.pixels.assign(static_cast<std::size_t>(kPageSize) * kPageSize, 0);
        pages.push_back(std::move(page));
        versions.push_back(0);
        touch(static_cast<int>(pages.size()) - 1);
    }

    void clear() {
        pages.clear();
        versions.clear();
        glyphs.clear();
        ++clears;
    }

    // A place on the last page: the lowest shelf it fits, else a new shelf.
    std::optional<Slot> placeOnLastPage(int width, int height) {
        // Earlier pages are not looked at again, so space left on them stays unused until a clear.
        if (pages.empty()) {
            return std::nullopt;
        }
        Page& page = pages.back();
        Shelf* best = nullptr;
        for (Shelf& shelf : page.shelves) {
            // Among the shelves with room, the one with the least height wins, which keeps tall
            // shelves for tall glyphs.
            if (height <= shelf.height && shelf.x + width <= kPageSize &&
                (!best || shelf.height < best->height)) {
                best = &shelf;
            }
        }
        if (!best) {
            // Rounds the height up to a multiple of four: a glyph 13 rows high opens a shelf of
            // 16, which later glyphs of 14 to 16 rows can share.
            const int shelfHeight = std::min(kPageSize, (height + kShelfStep - 1) / kShelfStep * kShelfStep);
            if (page.nextShelfY + shelfHeight > kPageSize) {
                return std::nullopt;
            }
            page.shelves.push_back(Shelf{page.nextShelfY, shelfHeight, 0});
            page.nextShelfY += shelfHeight + kGap;
            best = &page.shelves.back();
        }
        const Slot slot{static_cast<int>(pages.size()) - 1, best->x, best->y};
        best->x += width + kGap;
        return slot;
    }

    // Cannot fail for a bitmap that is no larger than a page in either direction, which glyph()
    // ensures. A new page is empty, so the second attempt always finds room and its result can be
    // used unchecked.
    Slot place(int width, int height) {
        if (std::optional<Slot> slot = placeOnLastPage(width, height)) {
            return *slot;
        }
        if (static_cast<int>(pages.size()) >= kMaxPages) {
            if (!fullLogged) {
                fullLogged = true;
                Log::warning("glyph atlas: all " + std::to_string(kMaxPages) +
                             " pages are full; cleared, glyphs are rendered again as they are drawn");
            }
            // Invalidates every slot and every glyph pointer given out so far.
            clear();
        }
        addPage();
        return *placeOnLastPage(width, height);
    }

    // Held under the registry's lock: the face's size is set here for rendering only (the layout
    // shapes with HarfBuzz at units per em and never reads it).
    static std::optional<Bitmap> render(FT_Face ft, std::uint32_t glyphIndex, int pixelSize, bool embolden,
                                        bool slant) {
        // Embedded bitmaps are ignored because the steps below work on an outline.
        if (FT_Set_Pixel_Sizes(ft, 0, static_cast<FT_UInt>(pixelSize)) != 0 ||
            FT_Load_Glyph(ft, glyphIndex, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0) {
            return std::nullopt;
        }
        FT_GlyphSlot slot = ft->glyph;
        if (slot->format != FT_GLYPH_FORMAT_OUTLINE) {
            return std::nullopt;
        }
        if (embolden) {
            // The strength is in 1/64 pixel, like the outline: at 48 pixels it is 48 * 64 / 24 =
            // 128, which is 2 pixels.
            FT_Outline_Embolden(&slot->outline, static_cast<FT_Pos>(pixelSize) * 64 / kEmboldenShare);
        }
        if (slant) {
            // A shear in 16.16 fixed point. A point 100 units above the baseline moves about 21 to
            // the right, and points on the baseline stay where they are.
            FT_Matrix shear{0x10000, kSlant, 0, 0x10000};
            FT_Outline_Transform(&slot->outline, &shear);
        }
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) {
            return std::nullopt;
        }
        const FT_Bitmap& bitmap = slot->bitmap;
        Bitmap out;
        out.width = static_cast<int>(bitmap.width);
        out.height = static_cast<int>(bitmap.rows);
        out.left = slot->bitmap_left;
        out.top = slot->bitmap_top;
        // Both sizes become zero when either is, so store() needs to test just the width. This
        // counts as a success: a space has no ink but is a valid glyph.
        if (out.width == 0 || out.height == 0) {
            out.width = out.height = 0;
            return out;
        }
        // The copy below expects one byte per pixel and rows running from the top. A negative
        // pitch means the opposite row order and is turned down by the same test.
        if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.pitch < out.width) {
            return std::nullopt;
        }
        out.rows.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
        // FreeType may pad its rows, so they are copied one at a time into a tightly packed
        // buffer. The copy is needed because the next glyph loaded from this face overwrites the
        // slot.
        for (int row = 0; row < out.height; ++row) {
            std::memcpy(out.rows.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(out.width),
                        bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch,
                        static_cast<std::size_t>(out.width));
        }
        return out;
    }

    AtlasGlyph store(const Bitmap& bitmap) {
        AtlasGlyph glyph;
        glyph.bearing = Vector2(static_cast<float>(bitmap.left), static_cast<float>(bitmap.top));
        // A glyph without ink takes no space on a page and bumps no version; it keeps page 0 and a
        // zero size.
        if (bitmap.width == 0) {
            return glyph;
        }
        const Slot slot = place(bitmap.width, bitmap.height);
        // Looked up after place(), which may have added a page or cleared them all.
        Page& page = pages[static_cast<std::size_t>(slot.page)];
        for (int row = 0; row < bitmap.height; ++row) {
            std::memcpy(
                page.pixels.data() + static_cast<std::size_t>(slot.y + row) * kPageSize +
                    static_cast<std::size_t>(slot.x),
                bitmap.rows.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(bitmap.width),
                static_cast<std::size_t>(bitmap.width));
        }
        touch(slot.page);
        constexpr float kInv = 1.0f / kPageSize;
        glyph.page = slot.page;
        glyph.uv = Rect(static_cast<float>(slot.x) * kInv, static_cast<float>(slot.y) * kInv,
                        static_cast<float>(bitmap.width) * kInv, static_cast<float>(bitmap.height) * kInv);
        glyph.size = Vector2(static_cast<float>(bitmap.width), static_cast<float>(bitmap.height));
        return glyph;
    }
};

GlyphAtlas::GlyphAtlas(FontRegistry& fonts) : impl_(std::make_unique<Impl>(fonts)) {}
GlyphAtlas::~GlyphAtlas() = default;

const AtlasGlyph* GlyphAtlas::glyph(int face, std::uint32_t glyphIndex, float pixelSize, bool bold,
                                    bool italic) {
    FontRegistry& fonts = impl_->fonts;
    // Face indices are far below 2^21, which the key leaves them.
    if (face < 0 || face >= fonts.faceCount() || face >= (1 << 21)) {
        return nullptr;
    }
    const int px = pixelSizeOf(pixelSize);
    const FontStyle style = fonts.face(face).style;
    // A style is synthesised just where the face lacks it: bold italic text in a Bold face is
    // slanted but not emboldened again.
    const bool embolden = bold && !isBold(style);
    const bool slant = italic && !isItalic(style);
    // From the top: 21 bits of face, 9 of pixel size, one each for bold and slant, and 32 of glyph
    // index. The largest size, 256, needs all 9 bits, so a larger kMaxPixelSize beyond 511 would
    // run into the face bits.
    const std::uint64_t key =
        (static_cast<std::uint64_t>(face) << 43) | (static_cast<std::uint64_t>(px) << 34) |
        (static_cast<std::uint64_t>(embolden) << 33) | (static_cast<std::uint64_t>(slant) << 32) | glyphIndex;
    if (auto it = impl_->glyphs.find(key); it != impl_->glyphs.end()) {
        return it->second.rendered ? &it->second.glyph : nullptr;
    }
    std::optional<Bitmap> bitmap;
    {
        // The lock covers the FreeType work and is released before packing, as the bitmap is by
        // then a separate copy.
        std::lock_guard lock(fonts.mutex());
        const FontFace& f = fonts.face(face);
        if (!f.opened || !f.ft) {
            return nullptr;  // not cached: a face the layout has not tried yet may still open
        }
        bitmap = Impl::render(f.ft, glyphIndex, px, embolden, slant);
    }
    // Nothing wider or higher than a page can be placed. It is treated like a failed render and
    // remembered as such.
    if (bitmap && (bitmap->width > kPageSize || bitmap->height > kPageSize)) {
        bitmap.reset();
    }
    Impl::Entry entry;
    if (bitmap) {
        entry.glyph = impl_->store(*bitmap);  // may clear the atlas, so the entry goes in after
        entry.rendered = true;
    }
    // Failures are stored too, so a glyph that cannot be rendered is not tried again on each draw;
    // it gets another chance after a clear.
    const auto [it, added] = impl_->glyphs.emplace(key, entry);
    (void)added;
    return it->second.rendered ? &it->second.glyph : nullptr;
}

int GlyphAtlas::pageCount() const {
    return static_cast<int>(impl_->pages.size());
}

const std::vector<std::uint8_t>& GlyphAtlas::pagePixels(int page) const {
    static const std::vector<std::uint8_t> kNone;
    return page >= 0 && page < pageCount() ? impl_->pages[static_cast<std::size_t>(page)].pixels : kNone;
}

std::uint64_t GlyphAtlas::pageVersion(int page) const {
    return page >= 0 && page < pageCount() ? impl_->versions[static_cast<std::size_t>(page)] : 0;
}

void GlyphAtlas::clear() {
    impl_->clear();
}

std::uint64_t GlyphAtlas::clearCount() const {
    return impl_->clears;
}

// The registry is created first, as the argument, so it is also destroyed after the atlas that
// refers to it.
GlyphAtlas& GlyphAtlas::shared() {
    static GlyphAtlas atlas(FontRegistry::shared());
    return atlas;
}

}  // namespace eng
