#include "engine/ui/GlyphAtlas.h"

#include "engine/ui/Fonts.h"

namespace eng {

struct GlyphAtlas::Impl {
    FontRegistry& fonts;
    std::vector<std::vector<std::uint8_t>> pages;
    std::vector<std::uint64_t> versions;
};

GlyphAtlas::GlyphAtlas(FontRegistry& fonts) : impl_(std::make_unique<Impl>(Impl{fonts, {}, {}})) {}
GlyphAtlas::~GlyphAtlas() = default;

const AtlasGlyph* GlyphAtlas::glyph(int, std::uint32_t, float, bool, bool) {
    return nullptr;
}
int GlyphAtlas::pageCount() const {
    return static_cast<int>(impl_->pages.size());
}
const std::vector<std::uint8_t>& GlyphAtlas::pagePixels(int page) const {
    return impl_->pages.at(static_cast<std::size_t>(page));
}
std::uint64_t GlyphAtlas::pageVersion(int page) const {
    return impl_->versions.at(static_cast<std::size_t>(page));
}
void GlyphAtlas::clear() {
    impl_->pages.clear();
    impl_->versions.clear();
}
GlyphAtlas& GlyphAtlas::shared() {
    static GlyphAtlas atlas(FontRegistry::shared());
    return atlas;
}

}  // namespace eng
