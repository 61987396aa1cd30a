#include "engine/ui/UiDrawList.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <span>

#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

namespace eng {

namespace {

// Tiles one image draws at most; a sprite too small for its rect is drawn larger to stay within.
constexpr float kMaxTiles = 4096;
// A count of tiles or quarter turns this close above a whole number is that number.
constexpr float kCountSlack = 1e-4f;

// A rect on screen: a point from its fractions (0..1 from the lower left), rotated and scaled as
// the rect's corners are.
struct Frame {
    Vector2 origin;  // lower left
    Vector2 right;   // lower left to lower right
    Vector2 up;      // lower left to upper left

    static Frame of(const RectTransform& rt) {
        const std::array<Vector3, 4> c = rt.GetWorldCorners();
        const Vector2 ll{c[0].x, c[0].y};
        return {ll, Vector2{c[3].x, c[3].y} - ll, Vector2{c[1].x, c[1].y} - ll};
    }
    Vector2 at(Vector2 f) const { return origin + right * f.x + up * f.y; }
    Rect bounds() const {
        const Vector2 a = origin, b = origin + right, c = origin + up, d = origin + right + up;
        return Rect::minMaxRect(std::min({a.x, b.x, c.x, d.x}), std::min({a.y, b.y, c.y, d.y}),
                                std::max({a.x, b.x, c.x, d.x}), std::max({a.y, b.y, c.y, d.y}));
    }
};

// A part of an image: fractions of its rect and the sprite's fractions drawn there, both from the
// lower left.
struct Region {
    Vector2 min{0, 0}, max{1, 1};
    Vector2 uvMin{0, 0}, uvMax{1, 1};

    Region sub(Vector2 a, Vector2 b) const {
        auto lerp = [](Vector2 lo, Vector2 hi, Vector2 t) {
            return Vector2{lo.x + (hi.x - lo.x) * t.x, lo.y + (hi.y - lo.y) * t.y};
        };
        return {lerp(min, max, a), lerp(min, max, b), lerp(uvMin, uvMax, a), lerp(uvMin, uvMax, b)};
    }
};

std::optional<Rect> intersect(const std::optional<Rect>& clip, const Rect& r) {
    if (!clip) {
        return r;
    }
    const float x0 = std::max(clip->xMin(), r.xMin()), y0 = std::max(clip->yMin(), r.yMin());
    const float x1 = std::min(clip->xMax(), r.xMax()), y1 = std::min(clip->yMax(), r.yMax());
    return Rect::minMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

// What drawing reads of an object's components, found in one pass over them.
struct ObjectParts {
    const Canvas* canvas = nullptr;
    const RectTransform* rect = nullptr;
    bool masks = false;         // an enabled RectMask2D or Mask
    bool hidesGraphic = false;  // an enabled Mask that does not show its graphic
    bool hasGraphic = false;
    float groupAlpha = 1;         // of its enabled groups, as CanvasGroup::alphaAt counts them
    bool ignoresParents = false;  // one of them ignores the groups above

    explicit ObjectParts(const GameObject& o) {
        static const TypeInfo& kCanvas = Canvas::staticType();
        static const TypeInfo& kRect = RectTransform::staticType();
        static const TypeInfo& kRectMask = RectMask2D::staticType();
        static const TypeInfo& kMask = Mask::staticType();
        static const TypeInfo& kGroup = CanvasGroup::staticType();
        static const TypeInfo& kGraphic = Graphic::staticType();
        for (const auto& owned : o.components()) {
            const Component* c = owned.get();
            if (c->destroyRequested()) {
                continue;
            }
            const TypeInfo& type = c->typeInfo();
            if (type.isA(kGraphic)) {
                hasGraphic = true;
            } else if (type.isA(kRect)) {
                rect = rect ? rect : static_cast<const RectTransform*>(c);
            } else if (type.isA(kCanvas)) {
                canvas = canvas ? canvas : static_cast<const Canvas*>(c);
            } else if (type.isA(kGroup)) {
                const auto* group = static_cast<const CanvasGroup*>(c);
                if (group->enabled() && !ignoresParents) {
                    groupAlpha *= group->alpha;
                    ignoresParents = group->ignoreParentGroups;
                }
            } else if (type.isA(kRectMask) || type.isA(kMask)) {
                masks = masks || c->enabled();
                if (type.isA(kMask)) {
                    hidesGraphic =
                        hidesGraphic || (c->enabled() && !static_cast<const Mask*>(c)->showMaskGraphic);
                }
            }
        }
    }

    std::optional<Rect> maskRect() const {
        return masks && rect ? std::optional<Rect>(rect->worldRect()) : std::nullopt;
    }
};

const Canvas* rootCanvasOf(const Canvas& canvas) {
    const Canvas* c = &canvas;
    while (!c->isRootCanvas()) {
        c = c->gameObject()->parent()->GetComponentInParent<Canvas>();
    }
    return c;
}

// The fill's geometry: a fan of directions from a pivot, in a space where each quarter of the
// sweep covers a square (so a quarter of a 180-degree fill reaches the corner, as it does in the
// usual toolkits).
struct Radial {
    Vector2 pivot;
    Vector2 stretch{1, 1};  // fill space per image fraction
    float start = 0;        // degrees, counter-clockwise from the right
    float sweep = 0;        // degrees, full fill
};

Radial radialOf(FillMethod method, int origin, bool clockwise) {
    // Pivots and the angle where the image begins, counter-clockwise, per origin.
    struct Choice {
        Vector2 pivot;
        float low;
        Vector2 stretch;
    };
    static constexpr std::array<Choice, 4> k90{{{{0, 0}, 0, {1, 1}},         // bottom left
                                                {{0, 1}, -90, {1, 1}},       // top left
                                                {{1, 1}, 180, {1, 1}},       // top right
                                                {{1, 0}, 90, {1, 1}}}};      // bottom right
    static constexpr std::array<Choice, 4> k180{{{{0.5f, 0}, 0, {2, 1}},     // bottom
                                                 {{0, 0.5f}, -90, {1, 2}},   // left
                                                 {{0.5f, 1}, 180, {2, 1}},   // top
                                                 {{1, 0.5f}, 90, {1, 2}}}};  // right
    // Radial360 starts from the centre towards the bottom, right, top or left edge.
    static constexpr std::array<float, 4> k360{-90, 0, 90, 180};
    const std::size_t o = static_cast<std::size_t>(origin >= 0 && origin < 4 ? origin : 0);
    Radial r;
    if (method == FillMethod::Radial360) {
        r.pivot = {0.5f, 0.5f};
        r.sweep = 360;
        r.start = k360[o];
        return r;
    }
    const Choice& c = method == FillMethod::Radial90 ? k90[o] : k180[o];
    r.pivot = c.pivot;
    r.stretch = c.stretch;
    r.sweep = method == FillMethod::Radial90 ? 90.0f : 180.0f;
    // Clockwise the fill starts at the far end of the span and turns back over it.
    r.start = clockwise ? c.low + r.sweep : c.low;
    return r;
}

using Polygon = std::vector<Vector2>;

// The part of `poly` on the left of the line through `p` along `d` (or on its right when `side` is -1).
Polygon clipByLine(const Polygon& poly, Vector2 p, Vector2 d, float side) {
    auto dist = [&](Vector2 q) { return side * (d.x * (q.y - p.y) - d.y * (q.x - p.x)); };
    Polygon out;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const Vector2 a = poly[i], b = poly[(i + 1) % poly.size()];
        const float da = dist(a), db = dist(b);
        if (da >= 0) {
            out.push_back(a);
        }
        if ((da < 0) != (db < 0)) {
            out.push_back(a + (b - a) * (da / (da - db)));
        }
    }
    return out;
}

class Builder {
public:
    Builder(UiDrawList& out, GlyphAtlas& atlas) : out_(out), atlas_(atlas) {}

    void build() {
        out_.clear();
        if (Engine::exists()) {
            const Device& device = Engine::instance().device();
            out_.screenWidth = device.screenWidth();
            out_.screenHeight = device.screenHeight();
        }
        screen_ = Rect(0, 0, static_cast<float>(out_.screenWidth), static_cast<float>(out_.screenHeight));
        for (const Canvas* canvas : UISystem::instance().canvasesInDrawingOrder()) {
            // A nested canvas without its own sorting is drawn inside its parent's tree. World-space
            // canvases belong in the 3-D scene, which this list does not draw; screen-space camera
            // canvases cover the screen like overlays and are drawn as such.
            if (!canvas->isActiveAndEnabled() || canvas->sortingCanvas() != canvas ||
                rootCanvasOf(*canvas)->renderMode == RenderMode::WorldSpace) {
                continue;
            }
            const GameObject& root = *canvas->gameObject();
            std::optional<Rect> clip;
            for (const GameObject* o = root.parent(); o; o = o->parent()) {
                if (std::optional<Rect> mask = ObjectParts(*o).maskRect()) {
                    clip = intersect(clip, *mask);
                }
            }
            visit(root, clip, root.parent() ? CanvasGroup::alphaAt(root.parent()) : 1.0f, true);
        }
    }

private:
    void visit(const GameObject& o, const std::optional<Rect>& clip, float parentAlpha, bool canvasRoot) {
        if (!o.activeSelf()) {
            return;
        }
        const ObjectParts parts(o);
        // A nested canvas sorted on its own is drawn in its turn; one switched off hides its tree.
        if (!canvasRoot && parts.canvas && (parts.canvas->overrideSorting || !parts.canvas->enabled())) {
            return;
        }
        const float alpha = parts.ignoresParents ? parts.groupAlpha : parentAlpha * parts.groupAlpha;
        if (parts.hasGraphic && parts.rect && !parts.hidesGraphic) {
            for (const auto& component : o.components()) {
                if (component->typeInfo().isA(Graphic::staticType()) && !component->destroyRequested()) {
                    draw(static_cast<const Graphic&>(*component), *parts.rect, clip, alpha);
                }
            }
        }
        if (o.children().empty()) {
            return;
        }
        // A mask clips what is below it, not its own graphic.
        std::optional<Rect> inner = clip;
        if (std::optional<Rect> mask = parts.maskRect()) {
            inner = intersect(clip, *mask);
        }
        for (const auto& child : o.children()) {
            visit(*child, inner, alpha, false);
        }
    }

    void draw(const Graphic& graphic, const RectTransform& rt, const std::optional<Rect>& clip,
              float groupAlpha) {
        if (!graphic.enabled()) {
            return;
        }
        // The drawn colour's alpha times the groups' (Graphic::effectiveAlpha, without its walk up).
        Color color = graphic.drawnColor();
        color.a *= groupAlpha;
        const Rect visible = *intersect(clip, screen_);
        if (!(color.a > 0) || visible.width <= 0 || visible.height <= 0) {
            return;
        }
        const Frame frame = Frame::of(rt);
        const std::size_t vertices = out_.vertices.size(), indices = out_.indices.size(),
                          commands = out_.commands.size();
        clip_ = clip;
        source_ = graphic.gameObject();
        if (graphic.typeInfo().isA(Image::staticType())) {
            if (!frame.bounds().overlaps(visible)) {
                return;
            }
            drawImage(static_cast<const Image&>(graphic), rt, frame, color);
        } else if (graphic.typeInfo().isA(RawImage::staticType())) {
            if (!frame.bounds().overlaps(visible)) {
                return;
            }
            drawRawImage(static_cast<const RawImage&>(graphic), frame, color);
        } else if (graphic.typeInfo().isA(Text::staticType())) {
            drawText(static_cast<const Text&>(graphic), rt, frame, groupAlpha);
        }
        finish();
        // Texts may overflow their rects, so what was built is what is tested.
        if (!boundsOf(vertices).overlaps(visible)) {
            out_.vertices.resize(vertices);
            out_.indices.resize(indices);
            out_.commands.resize(commands);
        }
    }

    Rect boundsOf(std::size_t firstVertex) const {
        if (firstVertex >= out_.vertices.size()) {
            return {};
        }
        Vector2 lo = out_.vertices[firstVertex].position, hi = lo;
        for (std::size_t i = firstVertex; i < out_.vertices.size(); ++i) {
            const Vector2 p = out_.vertices[i].position;
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
        return Rect::minMaxRect(lo.x, lo.y, hi.x, hi.y);
    }

    // Commands: one per graphic, and a new one when a text's glyphs go on to another atlas page.
    void start(UiTexture texture) {
        finish();
        UiDrawCommand command;
        command.texture = std::move(texture);
        command.clip = clip_;
        command.firstIndex = static_cast<std::uint32_t>(out_.indices.size());
        command.source = source_;
        out_.commands.push_back(std::move(command));
        open_ = true;
    }

    void finish() {
        if (!open_) {
            return;
        }
        open_ = false;
        UiDrawCommand& command = out_.commands.back();
        command.indexCount = static_cast<std::uint32_t>(out_.indices.size()) - command.firstIndex;
        if (command.indexCount == 0) {
            out_.commands.pop_back();
        }
    }

    // A convex polygon as a fan; `uv` from the lower left of the picture.
    void fan(std::span<const Vector2> positions, std::span<const Vector2> uv, Color color) {
        if (positions.size() < 3) {
            return;
        }
        const auto first = static_cast<std::uint32_t>(out_.vertices.size());
        for (std::size_t i = 0; i < positions.size(); ++i) {
            // Pictures are stored from their top row.
            out_.vertices.push_back(UiVertex{positions[i], Vector2{uv[i].x, 1 - uv[i].y}, color});
        }
        for (std::uint32_t i = 1; i + 1 < positions.size(); ++i) {
            out_.indices.insert(out_.indices.end(), {first, first + i, first + i + 1});
        }
    }

    void quad(const Frame& frame, const Region& r, Color color) {
        if (r.max.x - r.min.x <= 0 || r.max.y - r.min.y <= 0) {
            return;
        }
        const std::array<Vector2, 4> positions{frame.at(r.min), frame.at({r.max.x, r.min.y}), frame.at(r.max),
                                               frame.at({r.min.x, r.max.y})};
        const std::array<Vector2, 4> uv{r.uvMin, Vector2{r.uvMax.x, r.uvMin.y}, r.uvMax,
                                        Vector2{r.uvMin.x, r.uvMax.y}};
        fan(positions, uv, color);
    }

    void drawImage(const Image& image, const RectTransform& rt, const Frame& frame, Color color) {
        const Sprite* sprite = image.sprite.get();
        const bool pictured = sprite && sprite->width() > 0 && sprite->height() > 0;
        UiTexture texture;
        if (pictured) {
            texture.kind = UiTexture::Kind::Sprite;
            texture.sprite = image.sprite;
        }
        start(std::move(texture));
        const Vector2 size = rt.rect().size();
        const Region whole = pictured && image.preserveAspect ? fitted(*sprite, size) : Region{};
        const ImageType type = pictured || image.type == ImageType::Filled ? image.type : ImageType::Simple;
        switch (type) {
            case ImageType::Simple:
                quad(frame, whole, color);
                break;
            case ImageType::Sliced:
                if (sprite->hasBorder()) {
                    sliced(frame, *sprite, size, color);
                } else {
                    quad(frame, whole, color);
                }
                break;
            case ImageType::Tiled:
                tiled(frame, *sprite, size, color);
                break;
            case ImageType::Filled:
                filled(frame, image, whole, color);
                break;
        }
    }

    // The whole rect, with the part of the texture its uv rect names; nothing without a texture.
    void drawRawImage(const RawImage& image, const Frame& frame, Color color) {
        UiTexture texture;
        if (std::shared_ptr<RenderTexture> render = image.renderTexture()) {
            texture.kind = UiTexture::Kind::Render;
            texture.render = std::move(render);
        } else if (image.hasTexture()) {
            texture.kind = UiTexture::Kind::Sprite;
            texture.sprite = image.picture;
        } else {
            return;
        }
        start(std::move(texture));
        const Rect& uv = image.uvRect;
        quad(frame, Region{{0, 0}, {1, 1}, {uv.x, uv.y}, {uv.x + uv.width, uv.y + uv.height}}, color);
    }

    // The sprite at its own aspect, as large as fits and centred.
    static Region fitted(const Sprite& sprite, Vector2 size) {
        if (size.x == 0 || size.y == 0) {
            return {};
        }
        const float aspect = static_cast<float>(sprite.width()) / static_cast<float>(sprite.height());
        const float share = std::abs(size.x) / (std::abs(size.y) * aspect);
        Region r;
        if (share > 1) {
            r.min.x = (1 - 1 / share) / 2;
            r.max.x = 1 - r.min.x;
        } else {
            r.min.y = (1 - share) / 2;
            r.max.y = 1 - r.min.y;
        }
        return r;
    }

    // Nine parts: the corners keep the sprite's border (sprite pixels are canvas units, so the rect's
    // own units), the edges and the centre stretch. Borders wider than the rect shrink in proportion.
    void sliced(const Frame& frame, const Sprite& sprite, Vector2 size, Color color) {
        const float w = std::abs(size.x), h = std::abs(size.y);
        if (w <= 0 || h <= 0) {
            return;
        }
        const float* b = sprite.border();  // left, bottom, right, top
        const float sw = static_cast<float>(sprite.width()), sh = static_cast<float>(sprite.height());
        const float left = std::max(0.0f, b[0]), bottom = std::max(0.0f, b[1]);
        const float right = std::max(0.0f, b[2]), top = std::max(0.0f, b[3]);
        const float kx = left + right > w ? w / (left + right) : 1.0f;
        const float ky = bottom + top > h ? h / (bottom + top) : 1.0f;
        const std::array<float, 4> xs{0, left * kx / w, 1 - right * kx / w, 1};
        const std::array<float, 4> ys{0, bottom * ky / h, 1 - top * ky / h, 1};
        const std::array<float, 4> us{0, std::min(1.0f, left / sw), std::max(0.0f, 1 - right / sw), 1};
        const std::array<float, 4> vs{0, std::min(1.0f, bottom / sh), std::max(0.0f, 1 - top / sh), 1};
        for (std::size_t j = 0; j < 3; ++j) {
            for (std::size_t i = 0; i < 3; ++i) {
                quad(frame,
                     Region{{xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}},
                     color);
            }
        }
    }

    // The sprite at its size from the lower left; the last tile of a row or column is cut, and so is
    // its picture.
    void tiled(const Frame& frame, const Sprite& sprite, Vector2 size, Color color) {
        const float w = std::abs(size.x), h = std::abs(size.y);
        if (w <= 0 || h <= 0) {
            return;
        }
        float tw = static_cast<float>(sprite.width()), th = static_cast<float>(sprite.height());
        if (const float tiles = std::ceil(w / tw) * std::ceil(h / th); tiles > kMaxTiles) {
            const float grow = std::sqrt(tiles / kMaxTiles);
            tw *= grow;
            th *= grow;
        }
        const int nx = std::max(1, static_cast<int>(std::ceil(w / tw - kCountSlack)));
        const int ny = std::max(1, static_cast<int>(std::ceil(h / th - kCountSlack)));
        for (int j = 0; j < ny; ++j) {
            const float y0 = static_cast<float>(j) * th, y1 = std::min(h, y0 + th);
            for (int i = 0; i < nx; ++i) {
                const float x0 = static_cast<float>(i) * tw, x1 = std::min(w, x0 + tw);
                quad(frame,
                     Region{{x0 / w, y0 / h}, {x1 / w, y1 / h}, {0, 0}, {(x1 - x0) / tw, (y1 - y0) / th}},
                     color);
            }
        }
    }

    void filled(const Frame& frame, const Image& image, const Region& whole, Color color) {
        const float amount = image.fillAmount();
        if (!(amount > 0)) {
            return;
        }
        if (amount >= 1) {
            quad(frame, whole, color);
            return;
        }
        const bool fromFar = image.fillOrigin == 1;  // right, for horizontal; top, for vertical
        switch (image.fillMethod) {
            case FillMethod::Horizontal:
                quad(frame, whole.sub({fromFar ? 1 - amount : 0, 0}, {fromFar ? 1 : amount, 1}), color);
                return;
            case FillMethod::Vertical:
                quad(frame, whole.sub({0, fromFar ? 1 - amount : 0}, {1, fromFar ? 1 : amount}), color);
                return;
            default:
                break;
        }
        const Radial radial = radialOf(image.fillMethod, image.fillOrigin, image.fillClockwise);
        // The filled span counter-clockwise, cut into convex wedges of at most a right angle.
        const float sweep = radial.sweep * amount;
        const float from = image.fillClockwise ? radial.start - sweep : radial.start;
        const int pieces = std::max(1, static_cast<int>(std::ceil(sweep / 90.0f - kCountSlack)));
        auto direction = [&](float degrees) {
            const float a = degrees * std::numbers::pi_v<float> / 180.0f;
            return Vector2{std::cos(a) / radial.stretch.x, std::sin(a) / radial.stretch.y};
        };
        for (int k = 0; k < pieces; ++k) {
            const float a0 = from + sweep * static_cast<float>(k) / static_cast<float>(pieces);
            const float a1 = from + sweep * static_cast<float>(k + 1) / static_cast<float>(pieces);
            Polygon poly{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            poly = clipByLine(poly, radial.pivot, direction(a0), 1);
            poly = clipByLine(poly, radial.pivot, direction(a1), -1);
            std::vector<Vector2> positions, uv;
            for (Vector2 f : poly) {
                const Region at = whole.sub(f, f);
                positions.push_back(frame.at(at.min));
                uv.push_back(at.uvMin);
            }
            fan(positions, uv, color);
        }
    }

    void drawText(const Text& text, const RectTransform& rt, const Frame& frame, float groupAlpha) {
        const TextLayoutResult& layout = text.layout();
        if (layout.glyphs.empty()) {
            return;
        }
        // The layout's space: from the rect's top-left corner, x right, y down, canvas units.
        const Rect r = rt.rect();
        const Vector2 scale = r.width != 0 && r.height != 0 ? Vector2{} : rt.worldScale();
        const Vector2 across = r.width != 0 ? frame.right / r.width : Vector2{scale.x, 0};
        const Vector2 down = r.height != 0 ? frame.up / -r.height : Vector2{0, -scale.y};
        const Vector2 topLeft = frame.origin + frame.up;
        const float pixelsPerUnit = std::hypot(down.x, down.y);
        // A turned text (its rect or one above it turned about z): unit screen steps along its lines
        // and up its glyphs.
        const bool turned = frame.right.y != 0 || frame.up.x != 0;
        const float acrossLength = std::hypot(across.x, across.y);
        const Vector2 toRight = acrossLength > 0 ? across / acrossLength : Vector2{1, 0};
        const Vector2 toUp = pixelsPerUnit > 0 ? down / -pixelsPerUnit : Vector2{0, 1};
        const Color tint = text.tint();
        int page = -1;
        for (const LaidOutGlyph& g : layout.glyphs) {
            const float wanted = g.size * pixelsPerUnit;
            const AtlasGlyph* glyph = atlas_.glyph(g.face, g.glyphIndex, wanted, g.bold, g.italic);
            // The glyph's own colour (the text's, or a <color> tag's) under the tint and the groups.
            Color color = g.color * tint;
            color.a *= groupAlpha;
            if (!glyph || glyph->size.x <= 0 || !(color.a > 0)) {
                continue;
            }
            if (glyph->page != page) {
                page = glyph->page;
                UiTexture texture;
                texture.kind = UiTexture::Kind::Glyphs;
                texture.page = page;
                start(std::move(texture));
            }
            // Whole pixels keep the bitmap crisp; beyond the atlas's sizes the bitmap is stretched.
            const float stretch = wanted / std::clamp(wanted, static_cast<float>(GlyphAtlas::kMinPixelSize),
                                                      static_cast<float>(GlyphAtlas::kMaxPixelSize));
            const Vector2 pen = topLeft + across * g.position.x + down * g.position.y;
            const Vector2 extent = glyph->size * stretch;
            const Rect& uv = glyph->uv;
            // Atlas rows run from the top, as the vertices' uv do: no flip here.
            const auto first = static_cast<std::uint32_t>(out_.vertices.size());
            if (turned) {
                // Turned glyphs lie along the text's own axes; whole pixels would only shake them.
                const Vector2 corner =
                    pen + toRight * (glyph->bearing.x * stretch) + toUp * (glyph->bearing.y * stretch);
                const Vector2 w = toRight * extent.x, h = toUp * extent.y;
                out_.vertices.push_back({corner - h, {uv.x, uv.y + uv.height}, color});
                out_.vertices.push_back({corner + w - h, {uv.x + uv.width, uv.y + uv.height}, color});
                out_.vertices.push_back({corner + w, {uv.x + uv.width, uv.y}, color});
                out_.vertices.push_back({corner, {uv.x, uv.y}, color});
                out_.indices.insert(out_.indices.end(),
                                    {first, first + 1, first + 2, first, first + 2, first + 3});
                continue;
            }
            const Vector2 snapped{std::round(pen.x), std::round(pen.y)};
            const Vector2 corner = snapped + glyph->bearing * stretch;
            out_.vertices.push_back({{corner.x, corner.y - extent.y}, {uv.x, uv.y + uv.height}, color});
            out_.vertices.push_back(
                {{corner.x + extent.x, corner.y - extent.y}, {uv.x + uv.width, uv.y + uv.height}, color});
            out_.vertices.push_back({{corner.x + extent.x, corner.y}, {uv.x + uv.width, uv.y}, color});
            out_.vertices.push_back({corner, {uv.x, uv.y}, color});
            out_.indices.insert(out_.indices.end(),
                                {first, first + 1, first + 2, first, first + 2, first + 3});
        }
    }

    UiDrawList& out_;
    GlyphAtlas& atlas_;
    Rect screen_;
    std::optional<Rect> clip_;
    const GameObject* source_ = nullptr;
    bool open_ = false;
};

}  // namespace

void buildUiDrawList(UiDrawList& out, GlyphAtlas& atlas) {
    UISystem::instance().layoutIfDirty();
    const std::uint64_t clears = atlas.clearCount();
    Builder(out, atlas).build();
    // The atlas filled up on the way: glyphs placed before it was cleared point at what is now there.
    if (atlas.clearCount() != clears) {
        Builder(out, atlas).build();
    }
}

}  // namespace eng
