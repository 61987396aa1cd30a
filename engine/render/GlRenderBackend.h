#pragma once

#include "engine/math/Vector3.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/MeshTiles.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/TextureCache.h"
#include "engine/render/UiBatches.h"
#include "engine/ui/UiDrawList.h"

namespace eng {

class GlyphAtlas;
class Mesh;
class Picture;
class RenderTexture;

// Draws through OpenGL 3.3 core in the context current on this thread (the desktop window's). Made
// and destroyed while that context lives. The engine's render phase draws off-screen cameras into
// their textures at once; the screen's cameras are kept and drawn by drawScreen, which the window
// calls after it clears, so that a redrawn frame (a screenshot) shows the same picture; the UI is
// drawn over them there, as it stands when drawn.
class GlRenderBackend : public RenderBackend {
public:
    GlRenderBackend();
    ~GlRenderBackend() override;
    GlRenderBackend(const GlRenderBackend&) = delete;
    GlRenderBackend& operator=(const GlRenderBackend&) = delete;

    void renderFrame(std::span<Camera* const> cameras, const RenderWorld& world) override;
    void renderCamera(Camera& camera, const RenderWorld& world) override;

    // The screen cameras of the last frame, in their order, into the default framebuffer, then the
    // screen canvases over them.
    void drawScreen(int width, int height);

    // Reads the bound framebuffer's lower-left corner, the picture's size, into `out`, its rows turned
    // top down as a picture keeps them.
    static void readFramebuffer(Picture& out);

private:
    struct Program {
        unsigned id = 0;
        bool ready() const { return id != 0; }
    };
    struct Buffers {
        std::weak_ptr<const Mesh> mesh;
        std::uint64_t revision = 0;
        unsigned vao = 0;
        unsigned vbo = 0;
        unsigned ibo = 0;
        int indexCount = 0;
        std::vector<MeshTiles::Tile> tiles;  // a large mesh's indices go tile after tile
    };

    struct GlyphPage {
        unsigned id = 0;
        std::uint64_t version = 0;
    };
    // A render texture shown by the UI, uploaded again whenever it was drawn into.
    struct ShownTexture {
        std::weak_ptr<const RenderTexture> texture;
        unsigned id = 0;
        std::uint64_t revision = 0;
    };

    bool ensurePrograms();
    void drawUi(int width, int height);
    void streamUi();
    unsigned glyphPage(GlyphAtlas& atlas, int page);
    unsigned shownTexture(const std::shared_ptr<const RenderTexture>& texture);
    void sweepShownTextures();
    void drawCamera(Camera& camera, const RenderWorld& world, int width, int height, bool clearColour);
    void drawSky(const Camera& camera, const RenderWorld& world, float aspect);
    // Every live particle as a streak facing the eye, one upload and one draw a system; the mesh
    // program is bound with blending on.
    void drawParticles(const RenderWorld& world, Vector3 eye);
    const Buffers* buffersFor(const std::shared_ptr<const Mesh>& mesh);
    void sweepBuffers();
    unsigned particleSprite();
    void release(Buffers& buffers);

    bool triedPrograms_ = false;
    bool warnedFrustum_ = false;  // once, not every frame
    bool warnedUi_ = false;
    Program mesh_;
    Program sky_;
    Program ui_;
    unsigned skyVao_ = 0;
    unsigned particleVao_ = 0;
    unsigned particleVbo_ = 0;
    unsigned particleSprite_ = 0;  // the soft dot every particle is drawn with
    unsigned uiVao_ = 0;
    unsigned uiVertices_ = 0;
    unsigned uiIndices_ = 0;
    std::size_t uiVertexBytes_ = 0;  // what the two buffers hold room for
    std::size_t uiIndexBytes_ = 0;
    UiDrawList uiList_;
    UiBatches uiBatches_;
    std::vector<GlyphPage> glyphPages_;
    std::unordered_map<const RenderTexture*, ShownTexture> shownTextures_;
    TextureCache textures_;
    std::unordered_map<const Mesh*, Buffers> buffers_;
    std::uint64_t frames_ = 0;
    std::vector<Ref<Camera>> screen_;
    bool rendered_ = false;  // a frame was rendered: its screen cameras are kept
};

}  // namespace eng
