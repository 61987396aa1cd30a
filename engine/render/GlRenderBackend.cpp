#include "engine/render/GlRenderBackend.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraView.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"

namespace eng {

namespace {

// Buffers of meshes nobody holds any more are given back this often, not every frame.
constexpr std::uint64_t kSweepEveryFrames = 120;
// Water without its own transparency still shows what lies under it.
constexpr float kWaterMostOpaque = 0.75f;

const char* const kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uView;
uniform mat4 uProjection;
uniform mat3 uNormalMatrix;
out vec3 vNormal;
out float vDepth;
void main() {
    vec4 eye = uView * (uModel * vec4(aPosition, 1.0));
    vDepth = eye.z;
    vNormal = uNormalMatrix * aNormal;
    gl_Position = uProjection * eye;
}
)";

// Fog follows RenderSettings' formulas over the depth along the view, as the cull rule measures it.
const char* const kMeshFragment = R"(#version 330 core
in vec3 vNormal;
in float vDepth;
uniform vec4 uColor;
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
    vec3 c = uColor.rgb;
    if (uLit == 1) {
        float lambert = max(dot(normalize(vNormal), -uSunTravel), 0.0);
        c *= uAmbient + uSunColor * lambert;
    }
    fragColor = vec4(mix(c, uFogColor, fogAmount(vDepth)), uColor.a);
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

const char* const kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uForward;
uniform vec2 uHalf;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
out vec4 fragColor;
void main() {
    vec3 ray = normalize(uForward + vNdc.x * uHalf.x * uRight + vNdc.y * uHalf.y * uUp);
    vec3 c = ray.y >= 0.0 ? mix(uHorizon, uTop, ray.y) : mix(uHorizon, uBottom, -ray.y);
    fragColor = vec4(c, 1.0);
}
)";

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
    glDeleteShader(vs);
    glDeleteShader(fs);
    return program;
}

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

struct Item {
    MeshRenderer* renderer;
    std::shared_ptr<const Mesh> mesh;
    float depth;  // of the box's centre along the view, for back-to-front blending
};

}  // namespace

GlRenderBackend::GlRenderBackend() = default;

GlRenderBackend::~GlRenderBackend() {
    for (auto& [key, buffers] : buffers_) {
        release(buffers);
    }
    if (skyVao_) {
        glDeleteVertexArrays(1, &skyVao_);
    }
    if (mesh_.ready()) {
        glDeleteProgram(mesh_.id);
    }
    if (sky_.ready()) {
        glDeleteProgram(sky_.id);
    }
}

bool GlRenderBackend::ensurePrograms() {
    if (!triedPrograms_) {
        // Tried once: a driver that refuses them is logged once, and the frame stays its clear colour.
        triedPrograms_ = true;
        mesh_.id = link(kMeshVertex, kMeshFragment, "mesh");
        sky_.id = link(kSkyVertex, kSkyFragment, "sky");
        glGenVertexArrays(1, &skyVao_);
    }
    return mesh_.ready() && sky_.ready();
}

void GlRenderBackend::renderFrame(std::span<Camera* const> cameras, const RenderWorld& world) {
    ++frames_;
    world_.reset();
    world_.emplace(world);
    screen_.clear();
    for (Camera* camera : cameras) {
        if (camera->targetTexture) {
            renderCamera(*camera, world);
        } else {
            screen_.emplace_back(camera);
        }
    }
    if (frames_ % kSweepEveryFrames == 0) {
        sweepBuffers();
    }
}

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
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        drawCamera(camera, world, w, h, true);
        std::vector<std::uint8_t> rows(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
        // OpenGL's rows run bottom up, a picture's top down.
        std::vector<std::uint8_t>& out = texture->contents().pixels();
        const std::size_t row = static_cast<std::size_t>(w) * 4;
        for (int y = 0; y < h; ++y) {
            std::copy_n(rows.data() + static_cast<std::size_t>(h - 1 - y) * row, row,
                        out.data() + static_cast<std::size_t>(y) * row);
        }
    } else {
        Log::warning("render: a " + std::to_string(w) + "x" + std::to_string(h) +
                     " render texture cannot be drawn into here; it keeps what it had");
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteRenderbuffers(2, targets);
    glDeleteFramebuffers(1, &fbo);
}

void GlRenderBackend::drawScreen(int width, int height) {
    if (!world_ || width < 1 || height < 1 || !ensurePrograms()) {
        return;
    }
    bool first = true;
    for (const Ref<Camera>& camera : screen_) {
        if (camera) {
            // Later cameras draw over the first one's picture, only their depth cleared.
            drawCamera(*camera, *world_, width, height, first);
            first = false;
        }
    }
}

void GlRenderBackend::drawCamera(Camera& camera, const RenderWorld& world, int width, int height,
                                 bool clearColour) {
    glViewport(0, 0, width, height);
    const Color clear = CameraView::clearColor(camera, world.settings);
    glClearColor(clear.r, clear.g, clear.b, clear.a);
    glDepthMask(GL_TRUE);
    glClear(clearColour ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : GL_DEPTH_BUFFER_BIT);
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    if (clearColour && world.settings.sky.mode != SkyMode::None) {
        drawSky(camera, world, aspect);
    }

    // A frustum that cannot be projected would divide by zero; such a camera shows its clear only.
    if (!(camera.nearClipPlane > 0) || !(camera.farClipPlane > camera.nearClipPlane) ||
        !(camera.fieldOfView > 0 && camera.fieldOfView < 180)) {
        if (!warnedFrustum_) {
            warnedFrustum_ = true;
            Log::warning("render: camera " + camera.gameObject()->name() +
                         " has no usable view (field of view " + std::to_string(camera.fieldOfView) +
                         ", clip planes " + std::to_string(camera.nearClipPlane) + " to " +
                         std::to_string(camera.farClipPlane) + "); it draws its clear colour only");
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
        if (!CameraView::sees(camera, *renderer, distance)) {
            continue;
        }
        const MeshFilter* filter = renderer->meshFilter();
        std::shared_ptr<const Mesh> mesh = filter ? filter->mesh() : nullptr;
        if (!mesh || mesh->indices.empty()) {
            continue;
        }
        const float depth = Vector3::dot(renderer->bounds().center - eyePosition, forward);
        const bool blend =
            renderer->shader == ShaderKind::Transparent || renderer->shader == ShaderKind::Water;
        (blend ? blended : opaque).push_back({renderer, std::move(mesh), depth});
    }
    std::stable_sort(blended.begin(), blended.end(),
                     [](const Item& a, const Item& b) { return a.depth > b.depth; });

    const GLuint p = mesh_.id;
    glUseProgram(p);
    const Matrix4x4 view = Matrix4x4::view(eyePosition, eye->rotation());
    const Matrix4x4 projection =
        Matrix4x4::perspective(camera.fieldOfView, aspect, camera.nearClipPlane, camera.farClipPlane);
    glUniformMatrix4fv(at(p, "uView"), 1, GL_FALSE, view.m.data());
    glUniformMatrix4fv(at(p, "uProjection"), 1, GL_FALSE, projection.m.data());
    setColor3(p, "uAmbient", world.settings.ambientLight);
    const Light* sun = world.lights.empty() ? nullptr : world.lights.front();
    setVector(p, "uSunTravel", sun ? sun->direction() : Vector3::down());
    setColor3(p, "uSunColor", sun ? sun->color * sun->intensity : Color::black());
    glUniform1i(at(p, "uFogMode"), fogModeOf(world.settings));
    glUniform3f(at(p, "uFog"), world.settings.fogStartDistance, world.settings.fogEndDistance,
                world.settings.fogDensity);
    setColor3(p, "uFogColor", world.settings.fogColor);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Meshes wind outward faces clockwise on screen in our left-handed view.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    const auto draw = [&](const Item& item) {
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
        Color c = item.renderer->color;
        if (item.renderer->shader == ShaderKind::Water) {
            c.a = std::min(c.a, kWaterMostOpaque);
        }
        glUniform4f(at(p, "uColor"), c.r, c.g, c.b, c.a);
        glUniform1i(at(p, "uLit"), item.renderer->shader == ShaderKind::Unlit ? 0 : 1);
        glBindVertexArray(buffers->vao);
        glDrawElements(GL_TRIANGLES, buffers->indexCount, GL_UNSIGNED_INT, nullptr);
    };
    for (const Item& item : opaque) {
        draw(item);
    }
    // Blended surfaces over the opaque ones, farthest first, testing depth but not writing it.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    for (const Item& item : blended) {
        draw(item);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    glUseProgram(0);
}

void GlRenderBackend::drawSky(const Camera& camera, const RenderWorld& world, float aspect) {
    const GLuint p = sky_.id;
    const Transform* eye = camera.transform();
    const float half = std::tan(camera.fieldOfView * 3.14159265f / 360.0f);
    const RenderSettings::Sky& sky = world.settings.sky;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glUseProgram(p);
    setVector(p, "uRight", eye->right());
    setVector(p, "uUp", eye->up());
    setVector(p, "uForward", eye->forward());
    glUniform2f(at(p, "uHalf"), half * aspect, half);
    setColor3(p, "uTop", sky.top);
    setColor3(p, "uHorizon", sky.horizon);
    setColor3(p, "uBottom", sky.bottom);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

const GlRenderBackend::Buffers* GlRenderBackend::buffersFor(const std::shared_ptr<const Mesh>& mesh) {
    auto found = buffers_.find(mesh.get());
    if (found != buffers_.end()) {
        // An address can come back for a new mesh once the old one is gone.
        if (found->second.mesh.lock() == mesh) {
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
    vertices.reserve(count * 6);
    for (std::size_t i = 0; i < count; ++i) {
        const Vector3 p = mesh->positions[i];
        const Vector3 n = i < mesh->normals.size() ? mesh->normals[i] : Vector3::up();
        vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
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
    b.indexCount = static_cast<int>(mesh->indices.size());
    glGenVertexArrays(1, &b.vao);
    glGenBuffers(1, &b.vbo);
    glGenBuffers(1, &b.ibo);
    glBindVertexArray(b.vao);
    glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(std::uint32_t)), mesh->indices.data(),
                 GL_STATIC_DRAW);
    const GLsizei stride = 6 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    return &(buffers_[mesh.get()] = b);
}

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

void GlRenderBackend::release(Buffers& buffers) {
    glDeleteVertexArrays(1, &buffers.vao);
    glDeleteBuffers(1, &buffers.vbo);
    glDeleteBuffers(1, &buffers.ibo);
    buffers = {};
}

}  // namespace eng
