#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace eng {

class GameObject;
class GlyphAtlas;
class RenderTexture;
class Sprite;

// One corner of a UI triangle. Positions are screen pixels from the bottom left, y up (the pointer's
// space). Texture coordinates run from the picture's top left (0, 0) to its bottom right (1, 1), as
// its rows are stored.
struct UiVertex {
    Vector2 position;
    Vector2 uv;
    Color color;  // straight (not premultiplied) alpha; multiplies what the texture gives
};

// What a run of triangles samples.
struct UiTexture {
    enum class Kind {
        White,   // nothing: the vertex colour alone
        Sprite,  // the sprite's picture (a visible placeholder when it cannot be read)
        Glyphs,  // a glyph atlas page: coverage only, times the vertex colour
        Render,  // what a camera drew into a render texture last, times the vertex colour
    };
    Kind kind = Kind::White;
    std::shared_ptr<const Sprite> sprite;         // Kind::Sprite
    int page = 0;                                 // Kind::Glyphs
    std::shared_ptr<const RenderTexture> render;  // Kind::Render

    bool operator==(const UiTexture& o) const {
        return kind == o.kind && sprite == o.sprite && render == o.render &&
               (kind != Kind::Glyphs || page == o.page);
    }
};

// A run of indexed triangles with one texture and one clip. Runs are drawn in order, each blended
// over what is there. Triangles wind either way (a rect mirrored by a negative scale): no face culling.
struct UiDrawCommand {
    UiTexture texture;
    std::optional<Rect> clip;  // screen pixels; nothing outside it is drawn (masks of scroll views)
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    const GameObject* source = nullptr;  // the graphic's object, for tests and traces; never kept
};

// The UI of one frame, ready for a back end: every enabled screen canvas in drawing order, each
// graphic of it in hierarchy order (parents below their children, earlier siblings below later).
// Screen-space camera canvases are drawn as overlays; world-space canvases are not in it.
struct UiDrawList {
    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<UiDrawCommand> commands;
    int screenWidth = 0;
    int screenHeight = 0;

    void clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
    }
    bool empty() const { return commands.empty(); }
};

// Lays out what changed (UISystem::layoutIfDirty) and fills `out` with the UI as it stands now, at
// the Device's screen size. Glyphs of texts are rasterised into `atlas` as they are first met; the
// back end uploads the atlas pages whose version changed. Texts are laid out in
// FontRegistry::shared(), so `atlas` is one over that registry (GlyphAtlas::shared() or its like).
void buildUiDrawList(UiDrawList& out, GlyphAtlas& atlas);

}  // namespace eng
