#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/ui/Fonts.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/TextLayout.h"

namespace {

// The game's faces, opened once for the suite.
eng::FontRegistry& gameFonts() {
    static eng::FontRegistry fonts;
    static const bool loaded = [] {
        std::ifstream in(eng::Resources::contentRoot() / "data/fonts.xml", std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        return fonts.load(text, "data/fonts.xml");
    }();
    EXPECT_TRUE(loaded);
    return fonts;
}

// The laid-out glyph at `at` of `text` (which also opens its face).
eng::LaidOutGlyph shaped(std::string_view text, eng::FontStyle style = eng::FontStyle::Normal,
                         std::size_t at = 0) {
    eng::TextSettings settings;
    settings.fontSize = 20;
    settings.style = style;
    const eng::TextLayoutResult result = eng::layoutText(text, settings, gameFonts());
    EXPECT_LT(at, result.glyphs.size()) << text;
    return at < result.glyphs.size() ? result.glyphs[at] : eng::LaidOutGlyph{};
}

// The largest coverage inside a glyph's rect of its page.
int inkOf(const eng::GlyphAtlas& atlas, const eng::AtlasGlyph& g) {
    const auto& pixels = atlas.pagePixels(g.page);
    const int x0 = static_cast<int>(g.uv.x * eng::GlyphAtlas::kPageSize + 0.5f);
    const int y0 = static_cast<int>(g.uv.y * eng::GlyphAtlas::kPageSize + 0.5f);
    int ink = 0;
    for (int y = y0; y < y0 + static_cast<int>(g.size.y); ++y) {
        for (int x = x0; x < x0 + static_cast<int>(g.size.x); ++x) {
            ink = std::max<int>(ink, pixels.at(static_cast<std::size_t>(y * eng::GlyphAtlas::kPageSize + x)));
        }
    }
    return ink;
}

TEST(GlyphAtlas, RendersAGlyphOnceAndHandsOutTheSameEntry) {
    eng::GlyphAtlas atlas(gameFonts());
    const eng::LaidOutGlyph h = shaped("H");
    const eng::AtlasGlyph* first = atlas.glyph(h.face, h.glyphIndex, 32, false, false);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(atlas.pageCount(), 1);
    EXPECT_EQ(atlas.pagePixels(0).size(), std::size_t{1024 * 1024});
    EXPECT_GT(inkOf(atlas, *first), 200);
    // A capital stands on the baseline and reaches most of the way up the em.
    EXPECT_GT(first->bearing.y, 18);
    EXPECT_LE(first->bearing.y, 32);
    EXPECT_NEAR(first->bearing.y, first->size.y, 1);

    const std::uint64_t version = atlas.pageVersion(0);
    EXPECT_EQ(atlas.glyph(h.face, h.glyphIndex, 32, false, false), first);
    EXPECT_EQ(atlas.glyph(h.face, h.glyphIndex, 31.7f, false, false), first) << "sizes round to whole pixels";
    EXPECT_EQ(atlas.pageVersion(0), version);

    const eng::AtlasGlyph* larger = atlas.glyph(h.face, h.glyphIndex, 64, false, false);
    ASSERT_NE(larger, nullptr);
    EXPECT_NE(larger, first);
    EXPECT_NE(atlas.pageVersion(0), version);
    EXPECT_NEAR(larger->size.y, 2 * first->size.y, 2);
    // Placed apart, a pixel's gap at least between them.
    const eng::Rect a = first->uv, b = larger->uv;
    const float gap = 1.0f / eng::GlyphAtlas::kPageSize;
    EXPECT_TRUE(a.xMax() + gap <= b.xMin() || b.xMax() + gap <= a.xMin() || a.yMax() + gap <= b.yMin() ||
                b.yMax() + gap <= a.yMin());

    // Out-of-range sizes are kept within the atlas's range.
    EXPECT_EQ(atlas.glyph(h.face, h.glyphIndex, 1000, false, false),
              atlas.glyph(h.face, h.glyphIndex, eng::GlyphAtlas::kMaxPixelSize, false, false));
    EXPECT_EQ(atlas.glyph(h.face, h.glyphIndex, -3, false, false),
              atlas.glyph(h.face, h.glyphIndex, eng::GlyphAtlas::kMinPixelSize, false, false));

    // A space has no ink and takes no room.
    const eng::LaidOutGlyph space = shaped("a b", eng::FontStyle::Normal, 1);
    const eng::AtlasGlyph* blank = atlas.glyph(space.face, space.glyphIndex, 32, false, false);
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(blank->size, eng::Vector2(0, 0));
}

// Rows go into the page from the glyph's top: a T's bar is in its first rows, its stem alone in its last.
TEST(GlyphAtlas, GlyphsAreStoredTopRowFirst) {
    eng::GlyphAtlas atlas(gameFonts());
    const eng::LaidOutGlyph t = shaped("T");
    const eng::AtlasGlyph* g = atlas.glyph(t.face, t.glyphIndex, 40, false, false);
    ASSERT_NE(g, nullptr);
    const auto& pixels = atlas.pagePixels(g->page);
    const int x0 = static_cast<int>(g->uv.x * eng::GlyphAtlas::kPageSize + 0.5f);
    const int y0 = static_cast<int>(g->uv.y * eng::GlyphAtlas::kPageSize + 0.5f);
    auto rowInk = [&](int row) {
        int sum = 0;
        for (int x = x0; x < x0 + static_cast<int>(g->size.x); ++x) {
            sum += pixels.at(static_cast<std::size_t>((y0 + row) * eng::GlyphAtlas::kPageSize + x));
        }
        return sum;
    };
    const int rows = static_cast<int>(g->size.y);
    ASSERT_GT(rows, 4);
    EXPECT_GT(rowInk(1), 3 * rowInk(rows - 2));
}

TEST(GlyphAtlas, BoldAndItalicAreSynthesisedOnlyForFacesWithoutThem) {
    eng::GlyphAtlas atlas(gameFonts());
    // Thai has no italic face: its regular face is drawn slanted and, asked for bold, wider.
    const eng::LaidOutGlyph thai = shaped("ภ");
    const eng::AtlasGlyph* plain = atlas.glyph(thai.face, thai.glyphIndex, 40, false, false);
    const eng::AtlasGlyph* bold = atlas.glyph(thai.face, thai.glyphIndex, 40, true, false);
    const eng::AtlasGlyph* italic = atlas.glyph(thai.face, thai.glyphIndex, 40, false, true);
    ASSERT_TRUE(plain && bold && italic);
    EXPECT_GT(bold->size.x, plain->size.x);
    EXPECT_GT(italic->size.x, plain->size.x) << "a slant leans the top to the right";
    EXPECT_GT(inkOf(atlas, *bold), 200);

    // Latin has a bold face of its own, laid out for bold text: drawn as it is.
    const eng::LaidOutGlyph latinBold = shaped("H", eng::FontStyle::Bold);
    ASSERT_TRUE(latinBold.bold);
    EXPECT_EQ(atlas.glyph(latinBold.face, latinBold.glyphIndex, 40, true, false),
              atlas.glyph(latinBold.face, latinBold.glyphIndex, 40, false, false));
}

TEST(GlyphAtlas, FacesThatDidNotOpenAndBadGlyphsGiveNothing) {
    eng::Log::Capture quiet;
    // A face file that is no font: the layout measures with fixed advances, the atlas draws nothing.
    eng::FontRegistry broken;
    ASSERT_TRUE(
        broken.load(R"(<fonts><font name="Main"><face file="/etc/hostname"/></font></fonts>)", "fonts"));
    const eng::TextLayoutResult result = eng::layoutText("ab", eng::TextSettings{}, broken);
    ASSERT_FALSE(result.glyphs.empty());
    eng::GlyphAtlas atlas(broken);
    for (const eng::LaidOutGlyph& g : result.glyphs) {
        EXPECT_EQ(atlas.glyph(g.face, g.glyphIndex, 20, false, false), nullptr);
    }
    for (int face : {0, 1, -1, 1 << 30}) {
        EXPECT_EQ(atlas.glyph(face, 36, 20, false, false), nullptr) << face;
    }
    EXPECT_EQ(atlas.pageCount(), 0);
    EXPECT_TRUE(atlas.pagePixels(0).empty());
    EXPECT_EQ(atlas.pageVersion(-1), 0u);

    // A glyph index past the face's glyphs; twice, the second from the cache.
    eng::GlyphAtlas good(gameFonts());
    const eng::LaidOutGlyph h = shaped("H");
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(good.glyph(h.face, 0x7FFFFFFF, 20, false, false), nullptr);
        EXPECT_EQ(good.glyph(h.face, h.glyphIndex, std::nanf(""), false, false),
                  good.glyph(h.face, h.glyphIndex, eng::GlyphAtlas::kMinPixelSize, false, false));
    }
}

TEST(GlyphAtlas, FillsNewPagesThenClearsWhenAllAreFull) {
    eng::Log::Capture log;
    eng::GlyphAtlas atlas(gameFonts());
    const eng::LaidOutGlyph h = shaped("H");
    int maxPages = 0;
    std::uint32_t index = 1;
    // Large glyphs, one after the other, until the pages run out.
    for (; index < 3000 && atlas.clearCount() == 0; ++index) {
        const eng::AtlasGlyph* g = atlas.glyph(h.face, index, eng::GlyphAtlas::kMaxPixelSize, false, false);
        maxPages = std::max(maxPages, atlas.pageCount());
        if (g && g->size.x > 0 && atlas.clearCount() == 0) {
            EXPECT_EQ(g->page, atlas.pageCount() - 1) << "a new glyph goes on the newest page";
        }
    }
    ASSERT_EQ(atlas.clearCount(), 1u);
    EXPECT_EQ(maxPages, eng::GlyphAtlas::kMaxPages);
    EXPECT_EQ(atlas.pageCount(), 1) << "started over on one page";
    const std::uint64_t version = atlas.pageVersion(0);
    // The glyph that did not fit is on the fresh page; an earlier one is rendered again.
    const eng::AtlasGlyph* last =
        atlas.glyph(h.face, index - 1, eng::GlyphAtlas::kMaxPixelSize, false, false);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->page, 0);
    EXPECT_GT(inkOf(atlas, *last), 0);
    EXPECT_EQ(atlas.pageVersion(0), version);
    ASSERT_NE(atlas.glyph(h.face, h.glyphIndex, eng::GlyphAtlas::kMaxPixelSize, false, false), nullptr);
    EXPECT_NE(atlas.pageVersion(0), version);
    EXPECT_TRUE(log.contains("glyph atlas: all 4 pages are full"));

    // A clear by hand drops everything; versions are never given out again.
    atlas.clear();
    EXPECT_EQ(atlas.pageCount(), 0);
    ASSERT_NE(atlas.glyph(h.face, h.glyphIndex, 20, false, false), nullptr);
    EXPECT_GT(atlas.pageVersion(0), version);
}

}  // namespace
