/*
 * Draws the world and the UI with OpenGL 3.3. renderFrame draws cameras with a target texture at
 * once and keeps the others for drawScreen, which draws them and then the UI over them. Both ways
 * meet in drawCamera: clear, opaque meshes, sky, blended meshes, particles. Meshes, shown render
 * textures and glyph pages are uploaded when first drawn, kept with a revision or version to tell
 * when they are stale, and, apart from glyph pages, swept now and then. The calls need a current
 * OpenGL context, and the passes rely on state set by the one before.
 */
#include "engine/render/GlRenderBackend.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string>
#include <type_traits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraView.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Picture.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/GlyphAtlas.h"

namespace eng {

namespace {

// Buffers of meshes nobody holds any more are given back this often, not every frame.
constexpr std::uint64_t kSweepEveryFrames = 120;
// Water without its own transparency still shows what lies under it.
constexpr float kWaterMostOpaque = 0.75f;

// The attribute locations match bindMeshVertexLayout, which both meshes and particles use. The
// depth passed on is the eye-space z, positive ahead of the camera, and the fragment shader
// measures fog by it.
const char* const kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uView;
uniform mat4 uProjection;
uniform mat3 uNormalMatrix;
out vec3 vNormal;
out float vDepth;
out vec2 vUv;
void main() {
    vec4 eye = uView * (uModel * vec4(aPosition, 1.0));
    vDepth = eye.z;
    vNormal = uNormalMatrix * aNormal;
    // A mesh's v runs up from the picture's bottom row; textures are uploaded top row first.
    vUv = vec2(aUv.x, 1.0 - aUv.y);
    gl_Position = uProjection * eye;
}
)";

// Fog follows RenderSettings' formulas over the depth along the view, as the cull rule measures it.
const char* const kMeshFragment = R"(#version 330 core
in vec3 vNormal;
in float vDepth;
in vec2 vUv;
uniform vec4 uColor;
uniform int uTextured;
uniform sampler2D uTexture;
uniform int uLit;
uniform vec3 uAmbient;
uniform vec3 uSunTravel;
uniform vec3 uSunColor;
uniform int uFogMode;
uniform vec3 uFog;
uniform vec3 uFogColor;
out vec4 fragColor;
float fogAmount(float d) {
    d = max(d, 0.0);
    if (uFogMode == 0) {
        if (uFog.y <= uFog.x) return d >= uFog.y ? 1.0 : 0.0;
        return clamp((d - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
    }
    float k = max(uFog.z, 0.0) * d;
    if (uFogMode == 1) return 1.0 - exp(-k);
    if (uFogMode == 2) return 1.0 - exp(-k * k);
    return 0.0;
}
void main() {
    vec4 base = uColor;
    if (uTextured == 1) base *= texture(uTexture, vUv);
    vec3 c = base.rgb;
    if (uLit == 1) {
        float lambert = max(dot(normalize(vNormal), -uSunTravel), 0.0);
        c *= uAmbient + uSunColor * lambert;
    }
    fragColor = vec4(mix(c, uFogColor, fogAmount(vDepth)), base.a);
}
)";

// One triangle over the whole screen, made from the vertex index alone.
const char* const kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    vNdc = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
    gl_Position = vec4(vNdc, 1.0, 1.0);
}
)";

// Rebuilds the view ray of each pixel from the camera's axes and blends by its height: a level ray
// has y = 0 and shows uHorizon, one straight up has y = 1 and shows uTop. The ray must be
// normalised for this, and for acos in the panorama lookup.
const char* const kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uForward;
uniform vec2 uHalf;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform int uTextured;
uniform sampler2D uTexture;
uniform float uBlend;
out vec4 fragColor;
void main() {
    vec3 ray = normalize(uForward + vNdc.x * uHalf.x * uRight + vNdc.y * uHalf.y * uUp);
    vec3 c = ray.y >= 0.0 ? mix(uHorizon, uTop, ray.y) : mix(uHorizon, uBottom, -ray.y);
    if (uTextured == 1) {
        // A panorama round the view: its width the full turn from behind, its rows from straight up
        // to straight down.
        vec2 uv = vec2(atan(ray.x, ray.z) / 6.2831853 + 0.5, acos(clamp(ray.y, -1.0, 1.0)) / 3.1415927);
        vec4 t = texture(uTexture, uv);
        c = mix(c, t.rgb, uBlend * t.a);
    }
    fragColor = vec4(c, 1.0);
}
)";

// The UI in screen pixels, y up as in the window's coordinates.
const char* const kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Kinds as UiTexture::Kind: 0 the vertex colour, 1 a sprite times it, 2 glyph coverage as its alpha.
const char* const kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform int uKind;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    if (uKind == 1) {
        fragColor = texture(uTexture, vUv) * vColor;
    } else if (uKind == 2) {
        fragColor = vec4(vColor.rgb, vColor.a * texture(uTexture, vUv).r);
    } else {
        fragColor = vColor;
    }
}
)";

// Returns 0 after logging the driver's message, which is cut to fit the buffer. The caller owns
// the shader that comes back.
GLuint compile(GLenum kind, const char* source, const char* name) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        Log::error(std::string("render: the ") + name + " shader does not compile: " + log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Compiles both stages even when the first fails, so that one run logs the errors of both. Returns
// 0 when either stage or the linking fails, which the callers see as a program that is not ready.
GLuint link(const char* vertex, const char* fragment, const char* name) {
    const GLuint vs = compile(GL_VERTEX_SHADER, vertex, name);
    const GLuint fs = compile(GL_FRAGMENT_SHADER, fragment, name);
    GLuint program = 0;
    if (vs && fs) {
        program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        glLinkProgram(program);
        GLint ok = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[1024] = {};
            glGetProgramInfoLog(program, sizeof log, nullptr, log);
            Log::error(std::string("render: the ") + name + " shaders do not link: " + log);
            glDeleteProgram(program);
            program = 0;
        }
    }
    // Done on success and failure alike: OpenGL ignores the name 0, and a shader still attached to
    // a program lives on until that program is deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    return program;
}

// Gives -1 for a name the program does not use, such as a uniform the driver dropped; OpenGL
// ignores values set at -1, so callers need no check.
GLint at(GLuint program, const char* name) {
    return glGetUniformLocation(program, name);
}

void setColor3(GLuint program, const char* name, Color c) {
    glUniform3f(at(program, name), c.r, c.g, c.b);
}

void setVector(GLuint program, const char* name, Vector3 v) {
    glUniform3f(at(program, name), v.x, v.y, v.z);
}

// Normals turn with the object and are divided by its scale (the inverse transpose of a scaled
// rotation); a flat axis keeps its normals rather than dividing by zero.
std::array<float, 9> normalMatrix(Quaternion rotation, Vector3 scale) {
    // The result is stored column by column, as glUniformMatrix3fv reads it without transposing.
    // An unturned object of scale (2, 1, 1) gets a first column of (0.5, 0, 0). The normals lose
    // their unit length by this, and the fragment shader normalises them again.
    const Vector3 axes[3] = {rotation * Vector3::right(), rotation * Vector3::up(),
                             rotation * Vector3::forward()};
    const float s[3] = {scale.x, scale.y, scale.z};
    std::array<float, 9> n{};
    for (int c = 0; c < 3; ++c) {
        const float k = s[c] != 0 ? 1.0f / s[c] : 1.0f;
        n[static_cast<std::size_t>(c * 3 + 0)] = axes[c].x * k;
        n[static_cast<std::size_t>(c * 3 + 1)] = axes[c].y * k;
        n[static_cast<std::size_t>(c * 3 + 2)] = axes[c].z * k;
    }
    return n;
}

// The numbers are those that fogAmount in the mesh shader compares with; -1 matches none of them,
// so the amount stays 0.
int fogModeOf(const RenderSettings& settings) {
    if (!settings.fog) {
        return -1;
    }
    switch (settings.fogMode) {
        case FogMode::Linear:
            return 0;
        case FogMode::Exponential:
            return 1;
        case FogMode::ExponentialSquared:
            return 2;
    }
    return -1;
}

// Linear filtering, clamped at the edges, for every texture we make.
GLuint newTexture() {
    // The new texture is left bound, and the callers count on that for the upload that follows.
    // The plain linear minifying filter matters too: OpenGL's default expects mipmaps, which are
    // not made here, and the texture would be incomplete without them.
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
}

// Zero for a picture larger than the driver takes; the cache draws the placeholder for it.
unsigned uploadPicture(const Picture& picture) {
    // Asked before any texture is made, so that a refusal leaves nothing to delete.
    GLint most = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &most);
    if (picture.width() > most || picture.height() > most) {
        return 0;
    }
    const GLuint id = newTexture();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture.width(), picture.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 picture.pixels().data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    return id;
}

void releaseTexture(unsigned id) {
    glDeleteTextures(1, &id);
}

// Grows a stream buffer to hold `bytes` (with room to spare, so that a growing UI does not reallocate
// every frame), else orphans its storage so that the driver need not wait for the last frame's draws.
void streamInto(GLenum target, std::size_t& capacity, const void* data, std::size_t bytes) {
    // With 4096 bytes held, a need of 5000 raises the capacity to 7500, and later needs up to 7500
    // keep that size. The smallest capacity is 4096, so an empty list still gets real storage.
    if (bytes > capacity) {
        capacity = std::max<std::size_t>(bytes + bytes / 2, 4096);
    }
    glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

// The numbers are those the UI fragment shader tests uKind against. A render texture is drawn
// exactly as a sprite is, its colour times the vertex colour.
int uiKind(UiTexture::Kind kind) {
    switch (kind) {
        case UiTexture::Kind::White:
            return 0;
        case UiTexture::Kind::Sprite:
            return 1;
        case UiTexture::Kind::Glyphs:
            return 2;
        case UiTexture::Kind::Render:
            return 1;
    }
    return 0;
}

// The mesh program's vertex: position, normal and uv, eight floats, on the bound array buffer.
void bindMeshVertexLayout() {
    // A vertex is 32 bytes, with the normal at byte 12 and the uv at byte 24. The vertex array
    // records the buffer bound at the time of each pointer call, so both must be bound before this
    // runs.
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(6 * sizeof(float)));
}

// One mesh to draw, alive for a single drawCamera call. It shares ownership of the mesh but merely
// points at the renderer and at a texture name inside the renderer or its material, so neither may
// change or go while the lists are in use.
struct Item {
    MeshRenderer* renderer;
    std::shared_ptr<const Mesh> mesh;
    float depth;  // of the box's centre along the view, for back-to-front blending
    // The look drawn: the renderer's first shared material, else its own parts.
    Color color;
    const std::string* texture;
    ShaderKind shader;
};

// Looks at the first shared material alone; an empty list or a null first entry falls back to the
// renderer's own colour, texture and shader. Dissolving scales the alpha by the material's
// opacity, and drawCamera then sorts the item into the opaque or blended list by that result.
Item itemOf(MeshRenderer* renderer, std::shared_ptr<const Mesh> mesh, float depth) {
    const Material* shared =
        renderer->sharedMaterials.empty() ? nullptr : renderer->sharedMaterials.front().get();
    if (!shared) {
        return {renderer, std::move(mesh), depth, renderer->color, &renderer->texture, renderer->shader};
    }
    Color color = shared->color;
    if (shared->shader == ShaderKind::Dissolve) {
        color.a *= shared->dissolveOpacity();
    }
    return {renderer, std::move(mesh), depth, color, &shared->texture, shared->shader};
}

}  // namespace

// The cache makes and frees its textures through these two functions, and an upload that returns 0
// tells it that there is no texture.
GlRenderBackend::GlRenderBackend() : textures_(uploadPicture, releaseTexture) {}

// Needs the context in which the names were made to be current still. Names that were never
// generated are 0, which OpenGL's delete calls for vertex arrays and buffers skip, so a backend
// that drew nothing can be destroyed too.
GlRenderBackend::~GlRenderBackend() {
    for (auto& [key, buffers] : buffers_) {
        release(buffers);
    }
    for (const GlyphPage& page : glyphPages_) {
        glDeleteTextures(1, &page.id);
    }
    for (const auto& [key, shown] : shownTextures_) {
        glDeleteTextures(1, &shown.id);
    }
    if (particleSprite_ != 0) {
        glDeleteTextures(1, &particleSprite_);
    }
    const GLuint vaos[] = {skyVao_, uiVao_, particleVao_};
    glDeleteVertexArrays(3, vaos);
    const GLuint streams[] = {uiVertices_, uiIndices_, particleVbo_};
    glDeleteBuffers(3, streams);
    for (const Program* program : {&mesh_, &sky_, &ui_}) {
        if (program->ready()) {
            glDeleteProgram(program->id);
        }
    }
}

// The answer leaves out the UI program: the world can be drawn without it, and drawUi checks for
// it separately. streamUi runs here because it too must happen once and needs a context.
bool GlRenderBackend::ensurePrograms() {
    if (!triedPrograms_) {
        // Tried once: a driver that refuses them is logged once, and the frame stays its clear colour.
        triedPrograms_ = true;
        mesh_.id = link(kMeshVertex, kMeshFragment, "mesh");
        sky_.id = link(kSkyVertex, kSkyFragment, "sky");
        ui_.id = link(kUiVertex, kUiFragment, "UI");
        glGenVertexArrays(1, &skyVao_);
        streamUi();
    }
    return mesh_.ready() && sky_.ready();
}

// Cameras with a target texture draw first, so their pictures are ready by the time drawScreen
// shows them in the UI. The list of screen cameras is rebuilt at each call and keeps the order it
// was given.
void GlRenderBackend::renderFrame(std::span<Camera* const> cameras, const RenderWorld& world) {
    ++frames_;
    rendered_ = true;
    screen_.clear();
    for (Camera* camera : cameras) {
        if (camera->targetTexture) {
            renderCamera(*camera, world);
        } else {
            screen_.emplace_back(camera);
        }
    }
    // Runs on frames 120, 240 and so on. Until then the buffers of a dropped mesh stay on the
    // graphics card, which costs memory but no wrong picture, as lookups check the owner.
    if (frames_ % kSweepEveryFrames == 0) {
        sweepBuffers();
        textures_.sweep();
        sweepShownTextures();
    }
}

// Draws into a framebuffer that lives just for this call and copies the result back into the
// texture's picture in main memory. shownTexture uploads that picture again when the UI shows it.
void GlRenderBackend::renderCamera(Camera& camera, const RenderWorld& world) {
    RenderTexture* texture = camera.targetTexture.get();
    if (!texture || !ensurePrograms()) {
        return;
    }
    const int w = texture->width();
    const int h = texture->height();
    GLuint fbo = 0;
    GLuint targets[2] = {};
    glGenFramebuffers(1, &fbo);
    glGenRenderbuffers(2, targets);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glBindRenderbuffer(GL_RENDERBUFFER, targets[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, targets[0]);
    glBindRenderbuffer(GL_RENDERBUFFER, targets[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, targets[1]);
    // Checked before drawing because a driver may refuse the size or format; drawing into an
    // incomplete framebuffer is an OpenGL error. The texture's contents are not touched in that
    // case.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        drawCamera(camera, world, w, h, true);
        readFramebuffer(texture->contents());
    } else {
        Log::warning("render: a " + std::to_string(w) + "x" + std::to_string(h) +
                     " render texture cannot be drawn into here; it keeps what it had");
    }
    // Back to the window's framebuffer on both paths, since drawScreen draws into whatever is
    // bound.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteRenderbuffers(2, targets);
    glDeleteFramebuffers(1, &fbo);
}

// Reads from the framebuffer now bound, so it has to run before renderCamera unbinds it. The size
// comes from the picture, which must match what was drawn.
void GlRenderBackend::readFramebuffer(Picture& out) {
    const int w = out.width();
    const int h = out.height();
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    std::vector<std::uint8_t> rows(row * static_cast<std::size_t>(h));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // OpenGL's rows run bottom up, a picture's top down.
    std::vector<std::uint8_t>& pixels = out.pixels();
    // Copies whole rows in reverse: with h = 3, picture row 0 comes from row 2 of the read, row 1
    // from row 1 and row 2 from row 0.
    for (int y = 0; y < h; ++y) {
        std::copy_n(rows.data() + static_cast<std::size_t>(h - 1 - y) * row, row,
                    pixels.data() + static_cast<std::size_t>(y) * row);
    }
}

// Can be called again without a new renderFrame: it draws the kept cameras with the world as it is
// now. With no camera left nothing is cleared, and the UI goes over what the framebuffer holds.
void GlRenderBackend::drawScreen(int width, int height) {
    if (width < 1 || height < 1 || !ensurePrograms()) {
        return;
    }
    // The lists as they stand now: what was removed since the frame was rendered is gone from them.
    const RenderWorld world = RenderSystem::instance().world();
    // Turns false after the first camera that is really drawn, not after the first entry, so when
    // the leading camera has been destroyed the next one clears the colour.
    bool first = true;
    for (const Ref<Camera>& camera : screen_) {
        if (camera && rendered_) {
            // Later cameras draw over the first one's picture, only their depth cleared.
            drawCamera(*camera, world, width, height, first);
            first = false;
        }
    }
    drawUi(width, height);
}

// One vertex array over the two stream buffers, laid out as UiVertex is.
void GlRenderBackend::streamUi() {
    // Position, uv and colour make 2 + 2 + 4 floats. Padding or a reordered, non-standard type
    // would break the offsets handed to OpenGL below, so the build stops instead.
    static_assert(std::is_standard_layout_v<UiVertex> && sizeof(UiVertex) == 8 * sizeof(float));
    glGenVertexArrays(1, &uiVao_);
    glGenBuffers(1, &uiVertices_);
    glGenBuffers(1, &uiIndices_);
    // Bound before the buffers because the vertex array remembers the index buffer bound to it.
    // The plain array buffer binding is not remembered, which is why drawUi binds uiVertices_
    // again before streaming.
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVertices_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIndices_);
    const GLsizei stride = sizeof(UiVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(UiVertex, color)));
    glBindVertexArray(0);
}

// Builds the draw list, joins its commands into batches, streams vertices and indices once and
// then issues a draw for each batch. The batches are drawn in list order, so later UI covers
// earlier UI without a depth test.
void GlRenderBackend::drawUi(int width, int height) {
    if (!ui_.ready()) {
        return;
    }
    GlyphAtlas& atlas = GlyphAtlas::shared();
    buildUiDrawList(uiList_, atlas);
    batchUiCommands(uiList_, uiBatches_);
    // Logged once for the backend's lifetime, as a faulty element would otherwise fill the log at
    // each frame.
    if (uiBatches_.skipped > 0 && !warnedUi_) {
        warnedUi_ = true;
        Log::warning("render: " + std::to_string(uiBatches_.skipped) +
                     " UI draw commands reach past their vertices or indices; they are not drawn");
    }
    if (uiBatches_.batches.empty()) {
        return;
    }
    // The UI is laid out at the device's screen size; a framebuffer of another size scales it.
    const float uiWidth =
        uiList_.screenWidth > 0 ? static_cast<float>(uiList_.screenWidth) : static_cast<float>(width);
    const float uiHeight =
        uiList_.screenHeight > 0 ? static_cast<float>(uiList_.screenHeight) : static_cast<float>(height);
    // Needed for the clip rectangles alone, since glScissor counts framebuffer pixels while the
    // vertices are scaled through uScreen. For a UI of 1280 by 720 in a framebuffer of 2560 by
    // 1440 the scale is 2, and x = 640 lands in the middle either way.
    const Vector2 scale{static_cast<float>(width) / uiWidth, static_cast<float>(height) / uiHeight};

    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Straight alpha in colour; the framebuffer's own alpha gathers coverage.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const GLuint p = ui_.id;
    glUseProgram(p);
    glUniform2f(at(p, "uScreen"), uiWidth, uiHeight);
    glUniform1i(at(p, "uTexture"), 0);
    const GLint kind = at(p, "uKind");
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVertices_);
    // Goes to the buffer bound just above; the index upload after it goes to the buffer that
    // uiVao_ remembers.
    streamInto(GL_ARRAY_BUFFER, uiVertexBytes_, uiList_.vertices.data(),
               uiList_.vertices.size() * sizeof(UiVertex));
    streamInto(GL_ELEMENT_ARRAY_BUFFER, uiIndexBytes_, uiBatches_.indices.data(),
               uiBatches_.indices.size() * sizeof(std::uint32_t));
    for (const UiBatch& batch : uiBatches_.batches) {
        // Plain coloured batches keep the name 0: the shader does not use the sample for kind 0,
        // so nothing needs to be bound.
        GLuint texture = 0;
        if (batch.texture.kind == UiTexture::Kind::Sprite) {
            texture = textures_.sprite(batch.texture.sprite);
        } else if (batch.texture.kind == UiTexture::Kind::Render) {
            texture = shownTexture(batch.texture.render);
        } else if (batch.texture.kind == UiTexture::Kind::Glyphs) {
            texture = glyphPage(atlas, batch.texture.page);
            if (!texture) {
                continue;  // a page the atlas no longer has: its glyphs come back next frame
            }
        }
        if (batch.clip) {
            const ScissorBox box = scissorFor(*batch.clip, scale, width, height);
            // A clip wholly outside the framebuffer, or with no area, leaves nothing to show, so
            // the draw is saved.
            if (box.width == 0 || box.height == 0) {
                continue;
            }
            glEnable(GL_SCISSOR_TEST);
            glScissor(box.x, box.y, box.width, box.height);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glUniform1i(kind, uiKind(batch.texture.kind));
        glBindTexture(GL_TEXTURE_2D, texture);
        // OpenGL takes the start as a byte offset into the index buffer: a batch whose firstIndex
        // is 300 starts at byte 1200.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(batch.firstIndex * sizeof(std::uint32_t)));
    }
    // The scissor also limits glClear, so leaving it on would clear just the last clip rectangle
    // in the next frame.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindVertexArray(0);
    glUseProgram(0);
}

// The texture's picture as the camera left it; uploaded at first and after every drawing into it.
unsigned GlRenderBackend::shownTexture(const std::shared_ptr<const RenderTexture>& texture) {
    // Entries are found by address, and a first lookup makes an empty one. The weak pointer tells
    // whether the address still belongs to the same texture, and the revision whether its picture
    // has changed since the upload.
    ShownTexture& shown = shownTextures_[texture.get()];
    if (shown.id && shown.texture.lock() == texture && shown.revision == texture->revision()) {
        return shown.id;
    }
    if (shown.id && shown.texture.lock() != texture) {
        // Another texture at the address of one that is gone.
        glDeleteTextures(1, &shown.id);
        shown.id = 0;
    }
    const Picture& picture = texture->picture();
    if (!shown.id) {
        shown.id = newTexture();
    }
    // Bound again because a kept texture, unlike one fresh from newTexture, is not the bound one.
    // The upload replaces the whole image under the same name.
    glBindTexture(GL_TEXTURE_2D, shown.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture.width(), picture.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 picture.pixels().data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    shown.texture = texture;
    shown.revision = texture->revision();
    return shown.id;
}

// The weak pointers do not keep a render texture alive, so an expired one means that its last
// owner has let go. erase hands back the next entry, which keeps the walk valid.
void GlRenderBackend::sweepShownTextures() {
    for (auto it = shownTextures_.begin(); it != shownTextures_.end();) {
        if (it->second.texture.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = shownTextures_.erase(it);
        } else {
            ++it;
        }
    }
}

// Pages are uploaded whole when first drawn and again whenever a glyph was added to them.
unsigned GlRenderBackend::glyphPage(GlyphAtlas& atlas, int page) {
    // Returns 0 for a page number outside the atlas or a page whose pixels are not a full square,
    // as the upload below reads side * side bytes. drawUi skips the batch then.
    constexpr std::size_t side = GlyphAtlas::kPageSize;
    if (page < 0 || page >= atlas.pageCount() || atlas.pagePixels(page).size() != side * side) {
        return 0;
    }
    const auto index = static_cast<std::size_t>(page);
    // Pages may be asked for in any order: asking for page 3 first makes empty entries for 0 to 2,
    // which get their textures when drawn. The reference below is taken after this, since resizing
    // can move the entries.
    if (glyphPages_.size() <= index) {
        glyphPages_.resize(index + 1);
    }
    GlyphPage& kept = glyphPages_[index];
    const std::uint64_t version = atlas.pageVersion(page);
    if (kept.id && kept.version == version) {
        return kept.id;
    }
    if (!kept.id) {
        kept.id = newTexture();
        // Reserves the storage once, without data; this and later versions fill it through
        // glTexSubImage2D and keep the same texture.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, side, side, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
    }
    glBindTexture(GL_TEXTURE_2D, kept.id);
    // These rows have one byte a pixel, so their length need not be a multiple of OpenGL's default
    // alignment of 4; at 1 the rows are read as tightly packed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, side, side, GL_RED, GL_UNSIGNED_BYTE,
                    atlas.pagePixels(page).data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    kept.version = version;
    return kept.id;
}

// Draws one camera into the framebuffer now bound. clearColour is false for a camera drawn over an
// earlier one, which then keeps the colour below and gets neither a clear colour nor a sky of its
// own.
void GlRenderBackend::drawCamera(Camera& camera, const RenderWorld& world, int width, int height,
                                 bool clearColour) {
    glViewport(0, 0, width, height);
    const Color clear = CameraView::clearColor(camera, world.settings);
    glClearColor(clear.r, clear.g, clear.b, clear.a);
    // Clearing obeys the depth mask, so writing must be on first or the old depths would stay.
    glDepthMask(GL_TRUE);
    glClear(clearColour ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : GL_DEPTH_BUFFER_BIT);
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    const CameraView::Lighting lighting = CameraView::lightingOf(camera, world.settings, world.lights);
    // A sky fills each pixel left free by opaque meshes, so a later camera drawing one would wipe
    // out the picture beneath it.
    const bool sky = clearColour && lighting.sky;

    // A frustum that cannot be projected would divide by zero; such a camera shows its clear only.
    if (!(camera.nearClipPlane > 0) || !(camera.farClipPlane > camera.nearClipPlane) ||
        !(camera.fieldOfView > 0 && camera.fieldOfView < 180)) {
        // The flag belongs to the backend, not to the camera, so the first such camera is logged
        // and later ones are quiet.
        if (!warnedFrustum_) {
            warnedFrustum_ = true;
            Log::warning("render: camera " + camera.gameObject()->name() +
                         " has no usable view (field of view " + std::to_string(camera.fieldOfView) +
                         ", clip planes " + std::to_string(camera.nearClipPlane) + " to " +
                         std::to_string(camera.farClipPlane) + "); it draws its clear colour only");
        }
        if (sky) {
            // The sky lies at the far plane, where its depth equals the cleared depth; without the
            // test it is drawn whatever comparison is set.
            glDisable(GL_DEPTH_TEST);
            drawSky(camera, world, aspect);
        }
        return;
    }
    const Transform* eye = camera.transform();
    const Vector3 eyePosition = eye->position();
    const Vector3 forward = eye->forward();
    std::vector<Item> opaque;
    std::vector<Item> blended;
    for (MeshRenderer* renderer : world.renderers) {
        float distance = 0;
        // Also fills distance, which the choice of mesh detail below needs, so this test has to
        // come before it.
        if (!CameraView::sees(camera, *renderer, distance)) {
            continue;
        }
        const Bounds box = renderer->bounds();
        if (!CameraView::withinSides(camera, aspect, box)) {
            continue;
        }
        const MeshFilter* filter = renderer->meshFilter();
        std::shared_ptr<const Mesh> mesh = nullptr;
        if (filter) {
            // Chosen anew for each camera, so one renderer can be coarse in a distant view and
            // full in a near one within the same frame.
            mesh = CameraView::detailFor(camera, *renderer, box, distance) == MeshDetail::Coarse
                       ? filter->coarseMesh()
                       : filter->mesh();
        }
        if (!mesh || mesh->indices.empty()) {
            continue;
        }
        // Measured to the centre, unlike distance, which is to the nearest point and stops at 0.
        // Large surfaces around the camera can thus still be told apart when sorting.
        const float depth = Vector3::dot(box.center - eyePosition, forward);
        Item item = itemOf(renderer, std::move(mesh), depth);
        // A dissolving item at full opacity goes with the opaque ones and writes depth; once its
        // alpha falls below 1 it moves to the blended list.
        const bool blend = item.shader == ShaderKind::Transparent || item.shader == ShaderKind::Water ||
                           (item.shader == ShaderKind::Dissolve && item.color.a < 1.0f);
        (blend ? blended : opaque).push_back(std::move(item));
    }
    // Stable, so surfaces at the same depth keep the order of the world's list and do not swap
    // from one frame to the next. Opaque items need no sorting, as the depth test settles them.
    std::stable_sort(blended.begin(), blended.end(),
                     [](const Item& a, const Item& b) { return a.depth > b.depth; });

    const GLuint p = mesh_.id;
    glUseProgram(p);
    const Matrix4x4 view = Matrix4x4::view(eyePosition, eye->rotation());
    const Matrix4x4 projection =
        Matrix4x4::perspective(camera.fieldOfView, aspect, camera.nearClipPlane, camera.farClipPlane);
    // GL_FALSE means the values are taken column by column, as they are stored. These uniforms
    // hold for the opaque and blended meshes and the particles alike, so they are set once for the
    // camera.
    glUniformMatrix4fv(at(p, "uView"), 1, GL_FALSE, view.m.data());
    glUniformMatrix4fv(at(p, "uProjection"), 1, GL_FALSE, projection.m.data());
    setColor3(p, "uAmbient", lighting.ambient);
    setVector(p, "uSunTravel", lighting.sunTravel);
    setColor3(p, "uSunColor", lighting.sunColor);
    // A camera with a light of its own has lighting.fog false and so gets -1, whatever fog the
    // world has.
    glUniform1i(at(p, "uFogMode"), lighting.fog ? fogModeOf(world.settings) : -1);
    glUniform3f(at(p, "uFog"), world.settings.fogStartDistance, world.settings.fogEndDistance,
                world.settings.fogDensity);
    setColor3(p, "uFogColor", world.settings.fogColor);
    glUniform1i(at(p, "uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    const GLint textured = at(p, "uTextured");

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Meshes wind outward faces clockwise on screen in our left-handed view.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    // Shared by the opaque and the blended pass. It sets what differs between items and leaves
    // blending, culling and depth writing to the caller, and it needs the mesh program in use.
    const auto draw = [&](const Item& item) {
        // The pointer is used within this draw alone, since a later lookup may drop or replace
        // entries. Null means a mesh that has no vertices or whose indices do not fit them.
        const Buffers* buffers = buffersFor(item.mesh);
        if (!buffers) {
            return;
        }
        const Transform* t = item.renderer->transform();
        const Quaternion rotation = t->rotation();
        const Vector3 scale = t->lossyScale();
        const Matrix4x4 model = Matrix4x4::trs(t->position(), rotation, scale);
        const std::array<float, 9> normals = normalMatrix(rotation, scale);
        glUniformMatrix4fv(at(p, "uModel"), 1, GL_FALSE, model.m.data());
        glUniformMatrix3fv(at(p, "uNormalMatrix"), 1, GL_FALSE, normals.data());
        Color c = item.color;
        // An alpha of 1 becomes 0.75, while 0.4 stays as it is.
        if (item.shader == ShaderKind::Water) {
            c.a = std::min(c.a, kWaterMostOpaque);
        }
        glUniform4f(at(p, "uColor"), c.r, c.g, c.b, c.a);
        glUniform1i(at(p, "uLit"), item.shader == ShaderKind::Unlit ? 0 : 1);
        // The water's surface keeps to its colour: its moving look is its own.
        const bool texture = !item.texture->empty() && item.shader != ShaderKind::Water;
        glUniform1i(textured, texture ? 1 : 0);
        if (texture) {
            glBindTexture(GL_TEXTURE_2D, textures_.texture(*item.texture));
        }
        glBindVertexArray(buffers->vao);
        // Small meshes, or others not split into tiles, are drawn whole; the renderer's own box
        // has passed the view tests already.
        if (buffers->tiles.empty()) {
            glDrawElements(GL_TRIANGLES, buffers->indexCount, GL_UNSIGNED_INT, nullptr);
            return;
        }
        // Only the tiles in view, neighbours that follow each other in one draw.
        const int layer = item.renderer->gameObject()->layer();
        // The run of indices waiting to be drawn. With tiles of 300 indices each and the third out
        // of view, tiles one and two go out as 0 to 600 and the fourth as a new run from 900.
        std::size_t first = 0;
        std::size_t count = 0;
        const auto flush = [&] {
            if (count > 0) {
                glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                               reinterpret_cast<const void*>(first * sizeof(std::uint32_t)));
            }
            count = 0;
        };
        for (const MeshTiles::Tile& tile : buffers->tiles) {
            // The same two tests as for the whole renderer, now on the tile's box, so a large mesh
            // that is partly in view costs just its visible part.
            const Bounds box = item.renderer->boundsOf(tile.bounds);
            float distance = 0;
            if (!CameraView::sees(camera, layer, box, distance) ||
                !CameraView::withinSides(camera, aspect, box)) {
                flush();
                continue;
            }
            if (count == 0) {
                first = tile.firstIndex;
            }
            // Measured from the start of the run to the end of this tile. That is right as long as
            // the tiles lie one after another in the index buffer; a gap between two of them would
            // be drawn as well.
            count = tile.firstIndex + tile.indexCount - first;
        }
        // The last run has no hidden tile after it to send it off.
        flush();
    };
    for (const Item& item : opaque) {
        draw(item);
    }
    // The sky where nothing opaque was drawn: at the far plane, behind everything, so that it shades
    // only the pixels it shows.
    if (sky) {
        // The sky's depth equals the cleared depth of 1, which GL_LESS would reject. Culling goes
        // off as well, because the sky triangle runs counter-clockwise on screen, a back face
        // under the rule set above.
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        drawSky(camera, world, aspect);
        // drawSky leaves its own program in use, and the draws that follow set uniforms of the
        // mesh program.
        glUseProgram(p);
        glDepthFunc(GL_LESS);
    }
    // Blended surfaces over the opaque ones, farthest first, testing depth but not writing it.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    // Both faces of a see-through surface can be visible, and particle quads may wind either way.
    glDisable(GL_CULL_FACE);
    for (const Item& item : blended) {
        draw(item);
    }
    // After the blended meshes, as it draws with the same program, view, fog and blending state.
    drawParticles(world, eyePosition);
    // Depth writing goes back on, and the rest off, so that the next camera or the UI starts from
    // a known state.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    glUseProgram(0);
}

// Builds quads in world space on the processor, one system at a time, and draws them with the mesh
// program. It counts on drawCamera for the view, projection, fog and blending. Particles are not
// sorted by depth: they are drawn in the order of the world's list and of each system.
void GlRenderBackend::drawParticles(const RenderWorld& world, Vector3 eye) {
    const GLuint p = mesh_.id;
    bool prepared = false;
    std::vector<float> vertices;
    for (const ParticleSystem* system : world.particles) {
        if (system->particleCount() == 0) {
            continue;
        }
        vertices.clear();
        const float half = system->startSize * 0.5f;
        for (const ParticleSystem::Particle& particle : system->particles()) {
            // Along the flight for a streak, else upright; widened across the line of sight.
            Vector3 along = particle.velocity * system->lengthScale;
            // Compares squared lengths to save a root. With startSize 0.5 and a velocity of 4, a
            // lengthScale of 0.1 gives 0.4, which is too short, so the quad stands upright at 0.5;
            // a lengthScale of 0.25 gives a streak of length 1.
            if (along.sqrMagnitude() < system->startSize * system->startSize) {
                along = Vector3::up() * system->startSize;
            }
            // At right angles to both the streak and the line to the eye, so the quad shows its
            // broad side. When the streak points at the eye the product is nearly zero and has no
            // direction to normalise, hence the fixed one below.
            Vector3 across = Vector3::cross(along, eye - particle.position);
            if (across.sqrMagnitude() < 1e-12f) {
                across = Vector3::right();
            }
            // Half the size to either side, so the quad is startSize wide in all.
            across = across.normalized() * half;
            // Centred on the particle, so that a square sprite is a round puff around it.
            const Vector3 base = particle.position - along * 0.5f;
            const Vector3 a = base - across;
            const Vector3 b = base + across;
            const Vector3 c = b + along;
            const Vector3 d = a + along;
            // Two triangles, a b c and a c d, sharing the diagonal. The last two numbers are the
            // uv: 0 to 1 across the width and 0 to 1 along the length.
            const float corners[6][5] = {{a.x, a.y, a.z, 0, 0}, {b.x, b.y, b.z, 1, 0}, {c.x, c.y, c.z, 1, 1},
                                         {a.x, a.y, a.z, 0, 0}, {c.x, c.y, c.z, 1, 1}, {d.x, d.y, d.z, 0, 1}};
            for (const auto& v : corners) {
                // The normal (0, 1, 0) just fills its place in the eight-float layout, as
                // particles are drawn unlit.
                vertices.insert(vertices.end(), {v[0], v[1], v[2], 0, 1, 0, v[3], v[4]});
            }
        }
        // Made at the first system that has particles. The layout refers to the buffer by name, so
        // it stays right when glBufferData below gives that buffer new storage.
        if (particleVao_ == 0) {
            glGenVertexArrays(1, &particleVao_);
            glGenBuffers(1, &particleVbo_);
            glBindVertexArray(particleVao_);
            glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
            bindMeshVertexLayout();
        }
        // Once per call and not before the first system with particles, so a scene without any
        // changes no uniforms. The model matrix is the identity because the corners are already
        // world positions.
        if (!prepared) {
            prepared = true;
            const Matrix4x4 model = Matrix4x4::trs(Vector3{}, Quaternion::identity(), Vector3::one());
            const std::array<float, 9> normals = normalMatrix(Quaternion::identity(), Vector3::one());
            glUniformMatrix4fv(at(p, "uModel"), 1, GL_FALSE, model.m.data());
            glUniformMatrix3fv(at(p, "uNormalMatrix"), 1, GL_FALSE, normals.data());
            glUniform1i(at(p, "uLit"), 0);
            glUniform1i(at(p, "uTextured"), 1);
            glUniform1i(at(p, "uTexture"), 0);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, particleSprite());
        }
        glBindVertexArray(particleVao_);
        glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
                     vertices.data(), GL_STREAM_DRAW);
        // Each particle in its own colour: it fades as it ages.
        GLint first = 0;
        // The colour is a uniform, so each particle takes a draw of its own. The order must be
        // that of the loop above, as six vertices belong to each: the third particle starts at
        // vertex 12.
        for (const ParticleSystem::Particle& particle : system->particles()) {
            const Color c = system->colorOf(particle);
            glUniform4f(at(p, "uColor"), c.r, c.g, c.b, c.a);
            glDrawArrays(GL_TRIANGLES, first, 6);
            first += 6;
        }
    }
    if (prepared) {
        glUniform1i(at(p, "uTextured"), 0);
    }
}

// A white dot whose cover falls off smoothly from the centre to nothing at the rim.
unsigned GlRenderBackend::particleSprite() {
    // Made once and kept until the backend is destroyed.
    if (particleSprite_ != 0) {
        return particleSprite_;
    }
    constexpr int kSide = 64;
    Picture dot = Picture::create(kSide, kSide, Color(1, 1, 1, 0)).value();
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            // Takes the middle of the pixel and maps the side to -1..1: x = 0 gives about -0.98
            // and x = 32 about 0.02, so the dot is symmetric about the centre.
            const float dx = (static_cast<float>(x) + 0.5f) / kSide * 2 - 1;
            const float dy = (static_cast<float>(y) + 0.5f) / kSide * 2 - 1;
            // Reaches 0 at radius 1, and the corners beyond are held at 0. At radius 0.5 it is
            // 0.75, and squared times 255 that makes an alpha of 143.
            const float fall = std::max(0.0f, 1 - (dx * dx + dy * dy));
            const std::size_t at = (static_cast<std::size_t>(y) * kSide + static_cast<std::size_t>(x)) * 4;
            // Just the fourth byte, the alpha, is written. The colour stays white even where
            // nothing shows, so filtering near the rim does not darken it.
            dot.pixels()[at + 3] = static_cast<std::uint8_t>(std::lround(fall * fall * 255));
        }
    }
    particleSprite_ = uploadPicture(dot);
    return particleSprite_;
}

// Draws with the depth settings the caller has chosen, and leaves the sky program and vertex array
// bound and blending off. drawCamera puts back what its next pass needs.
void GlRenderBackend::drawSky(const Camera& camera, const RenderWorld& world, float aspect) {
    const GLuint p = sky_.id;
    const Transform* eye = camera.transform();
    // Dividing by 360 rather than 180 halves the angle: 60 degrees give tan 30 = 0.577, the view's
    // half height at distance 1. At an aspect of 2 the half width is 1.155.
    const float half = std::tan(camera.fieldOfView * 3.14159265f / 360.0f);
    const RenderSettings::Sky& sky = world.settings.sky;
    glDisable(GL_BLEND);
    glUseProgram(p);
    setVector(p, "uRight", eye->right());
    setVector(p, "uUp", eye->up());
    setVector(p, "uForward", eye->forward());
    glUniform2f(at(p, "uHalf"), half * aspect, half);
    setColor3(p, "uTop", sky.top);
    setColor3(p, "uHorizon", sky.horizon);
    setColor3(p, "uBottom", sky.bottom);
    const bool textured = sky.mode == SkyMode::Texture;
    glUniform1i(at(p, "uTextured"), textured ? 1 : 0);
    if (textured) {
        glUniform1i(at(p, "uTexture"), 0);
        // Beyond 0 to 1 the shader's mix would overshoot both colours.
        glUniform1f(at(p, "uBlend"), std::clamp(sky.blend, 0.0f, 1.0f));
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, textures_.texture(sky.texture));
    }
    // The core profile refuses to draw without a vertex array, even though this one has no
    // attributes and the shader works from the vertex index.
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

// Finds the mesh's buffers or uploads them. A stale entry is released before anything else, so a
// mesh that has become empty or unusable leaves no old buffers to be drawn.
const GlRenderBackend::Buffers* GlRenderBackend::buffersFor(const std::shared_ptr<const Mesh>& mesh) {
    auto found = buffers_.find(mesh.get());
    if (found != buffers_.end()) {
        // An address can come back for a new mesh once the old one is gone; a mesh rebuilt in place
        // is uploaded again.
        if (found->second.mesh.lock() == mesh && found->second.revision == mesh->revision()) {
            return &found->second;
        }
        release(found->second);
        buffers_.erase(found);
    }
    const std::size_t count = mesh->positions.size();
    if (count == 0) {
        return nullptr;
    }
    std::vector<float> vertices;
    vertices.reserve(count * 8);
    for (std::size_t i = 0; i < count; ++i) {
        const Vector3 p = mesh->positions[i];
        // Normals and uvs may be fewer than the positions: vertices without one get an upward
        // normal or a uv of (0, 0), which keeps the eight-float layout whole.
        const Vector3 n = i < mesh->normals.size() ? mesh->normals[i] : Vector3::up();
        const Vector2 uv = i < mesh->uvs.size() ? mesh->uvs[i] : Vector2{};
        vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
    }
    // An index past the positions would read outside the buffer: such a mesh is not drawn.
    if (std::any_of(mesh->indices.begin(), mesh->indices.end(),
                    [&](std::uint32_t i) { return i >= count; })) {
        Log::warning("render: a mesh has an index past its " + std::to_string(count) +
                     " positions; it is not drawn");
        return nullptr;
    }
    Buffers b;
    b.mesh = mesh;
    b.revision = mesh->revision();
    b.indexCount = static_cast<int>(mesh->indices.size());
    // Tiles come with an index list of their own, which their firstIndex values refer to; a mesh
    // without tiles uses its own list. Moving the tiles out below leaves tiled.indices intact, so
    // the reference stays good.
    MeshTiles tiled = MeshTiles::of(*mesh);
    const std::vector<std::uint32_t>& indices = tiled.tiles.empty() ? mesh->indices : tiled.indices;
    b.tiles = std::move(tiled.tiles);
    glGenVertexArrays(1, &b.vao);
    glGenBuffers(1, &b.vbo);
    glGenBuffers(1, &b.ibo);
    // Bound first so that it records the index buffer and, in bindMeshVertexLayout, the vertex
    // buffer. draw then has to bind nothing but this.
    glBindVertexArray(b.vao);
    glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    bindMeshVertexLayout();
    return &(buffers_[mesh.get()] = b);
}

// Finds meshes that no one owns any more through their weak pointers; a mesh still held but out of
// view keeps its buffers.
void GlRenderBackend::sweepBuffers() {
    for (auto it = buffers_.begin(); it != buffers_.end();) {
        if (it->second.mesh.expired()) {
            release(it->second);
            it = buffers_.erase(it);
        } else {
            ++it;
        }
    }
}

// Gives back the OpenGL names and empties the record, mesh link and tiles included. The map entry
// itself is left for the caller to erase.
void GlRenderBackend::release(Buffers& buffers) {
    glDeleteVertexArrays(1, &buffers.vao);
    glDeleteBuffers(1, &buffers.vbo);
    glDeleteBuffers(1, &buffers.ibo);
    buffers = {};
}

}  // namespace eng
