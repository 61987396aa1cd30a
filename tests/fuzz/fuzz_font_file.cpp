// A face file (TrueType, OpenType, or whatever else FreeType reads) named by the font document, opened
// by the font registry, shaped by HarfBuzz and drawn into the glyph atlas. The first byte picks the
// pixel size and the style asked for; the rest is the file. What must hold: a face that does not open
// leaves text measured with fixed advances; one that opens lays out text in glyphs of its own, and
// every glyph it gives is drawn inside an atlas page or refused.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/ui/Fonts.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/TextLayout.h"
#include "tests/fuzz/support/FuzzEngine.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kDocument =
    R"(<fonts default="F"><font name="F"><face file="Face.ttf"/></font></fonts>)";

void checkDrawn(const eng::AtlasGlyph& glyph) {
    const float page = static_cast<float>(eng::GlyphAtlas::kPageSize);
    const eng::Rect& uv = glyph.uv;
    if (glyph.size.x < 0 || glyph.size.y < 0 || glyph.size.x > page || glyph.size.y > page) {
        fuzz::fail("a glyph larger than an atlas page");
    }
    if (uv.x < 0 || uv.y < 0 || uv.x + uv.width > 1.0001f || uv.y + uv.height > 1.0001f) {
        fuzz::fail("a glyph outside its atlas page");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fs::path content = fuzz::scratchFolder("face-content");
    const std::uint8_t selector = fuzz::takeSelector(data, size);
    fuzz::writeFile(content / "Face.ttf", fuzz::text(data, size));
    fuzz::OwnContent own(content);
    eng::FontRegistry fonts;
    if (!fonts.load(kDocument, "data/fonts")) {
        fuzz::fail("the fixed font document does not read");
    }
    eng::TextSettings settings;
    settings.font = "F";
    settings.fontSize = static_cast<float>(4 + (selector >> 2) % 64);
    settings.style = static_cast<eng::FontStyle>(selector & 3);
    settings.extents = {160, 400};
    const auto laid =
        eng::layoutText("Ag 0 <b>Wj</b> <i>fi</i> Жд ก่า 한 字 \xF0\x9F\x99\x82 \xF0\x90\x8A\x80\xE1\x9A\x81",
                        settings, fonts);
    const bool opened = fonts.primaryFace(fonts.font("F")) == 0;
    eng::GlyphAtlas atlas(fonts);
    for (const auto& glyph : laid.glyphs) {
        if (glyph.face < -1 || glyph.face > 0 || (glyph.face == 0 && !opened)) {
            fuzz::fail("a glyph of a face other than the one listed");
        }
        if (glyph.face != 0) {
            continue;
        }
        if (const eng::AtlasGlyph* drawn =
                atlas.glyph(glyph.face, glyph.glyphIndex, glyph.size, glyph.bold, glyph.italic)) {
            checkDrawn(*drawn);
        }
    }
    return 0;
}
