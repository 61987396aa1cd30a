/*
 * Keeps the lists of enabled cameras, mesh renderers, lights and particle systems and hands them
 * to a replaceable back end to draw. Adding a camera also hooks renderFrame onto the engine's
 * render phase, if an engine exists. A frame sorts the cameras by depth and passes them on
 * together with world().
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderBackend.h"

namespace eng {

namespace {
// The lambda asks for the singleton only when it runs, so registering the hook does not itself
// build the render system.
[[maybe_unused]] const bool resetRegistered =
    (Engine::addResetHook([] { RenderSystem::instance().reset(); }), true);

}  // namespace

RenderSystem::RenderSystem() : backend_(std::make_unique<NullRenderBackend>()) {}

RenderSystem& RenderSystem::instance() {
    static RenderSystem system;
    return system;
}

void RenderSystem::setBackend(std::unique_ptr<RenderBackend> backend) {
    // backend_ must not be null, since backend() and the render calls use it unchecked.
    backend_ = backend ? std::move(backend) : std::make_unique<NullRenderBackend>();
}

void RenderSystem::add(Camera& camera) {
    cameras_.add(camera);
    attachToEngine();
}

void RenderSystem::remove(Camera& camera) {
    cameras_.remove(camera);
}

void RenderSystem::add(MeshRenderer& renderer) {
    renderers_.add(renderer);
}

void RenderSystem::remove(MeshRenderer& renderer) {
    renderers_.remove(renderer);
}

void RenderSystem::add(Light& light) {
    lights_.add(light);
}

void RenderSystem::remove(Light& light) {
    lights_.remove(light);
}

void RenderSystem::add(ParticleSystem& particles) {
    particles_.add(particles);
}

void RenderSystem::remove(ParticleSystem& particles) {
    particles_.remove(particles);
}

std::vector<Camera*> RenderSystem::camerasInDrawOrder() const {
    std::vector<Camera*> order = cameras_.items();
    // Cameras enabled as A, B, C with depths 1, 0, 1 come out as B, A, C.
    std::stable_sort(order.begin(), order.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return order;
}

void RenderSystem::renderFrame() {
    const std::vector<Camera*> order = camerasInDrawOrder();
    backend_->renderFrame(order, world());
}

void RenderSystem::renderCamera(Camera& camera) {
    backend_->renderCamera(camera, world());
}

void RenderSystem::attachToEngine() {
    // With no engine yet nothing is attached; the next camera added tries again.
    if (!Engine::exists() || !attached_.expired()) {
        return;
    }
    // The hook holds the token: when its engine goes, a new engine gets a hook of its own.
    auto token = std::make_shared<int>(0);
    attached_ = token;
    Engine::instance().addPhaseHook(FramePhase::Render, [token] { RenderSystem::instance().renderFrame(); });
}

void RenderSystem::reset() {
    // The lists are left alone, so objects still enabled stay registered across a reset.
    settings_ = RenderSettings{};
    quality_ = QualitySettings{};
    setBackend(nullptr);
}

}  // namespace eng
