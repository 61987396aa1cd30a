/*
 * Records what each camera would draw. Frames and single cameras share record but fill separate
 * views, so rendering one camera on its own leaves the last frame's views and the frame count
 * untouched.
 */
#include "engine/render/NullRenderBackend.h"

#include "engine/render/Camera.h"
#include "engine/render/CameraView.h"
#include "engine/render/MeshRenderer.h"

namespace eng {

void NullRenderBackend::renderFrame(std::span<Camera* const> cameras, const RenderWorld& world) {
    ++frames_;
    frame_.resize(cameras.size());
    for (std::size_t i = 0; i < cameras.size(); ++i) {
        record(*cameras[i], world, frame_[i]);
    }
}

void NullRenderBackend::renderCamera(Camera& camera, const RenderWorld& world) {
    record(camera, world, single_);
}

void NullRenderBackend::record(Camera& camera, const RenderWorld& world, View& view) {
    view.camera = &camera;
    view.clearColor = CameraView::clearColor(camera, world.settings);
    view.lighting = CameraView::lightingOf(camera, world.settings, world.lights);
    view.offScreen = camera.targetTexture != nullptr;
    // Views are reused from one call to the next, so the old draws must go first.
    view.draws.clear();
    for (MeshRenderer* renderer : world.renderers) {
        float distance = 0;
        if (CameraView::sees(camera, *renderer, distance)) {
            // Draws keep the order of the world's renderers, unsorted. The material is a copy, so
            // later changes to the renderer's colour do not reach the record.
            view.draws.push_back({renderer, renderer->material(), distance});
        }
    }
    if (camera.targetTexture) {
        camera.targetTexture->contents().fill(view.clearColor);
    }
}

}  // namespace eng
