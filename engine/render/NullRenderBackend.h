#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/render/CameraView.h"
#include "engine/render/Material.h"
#include "engine/render/RenderBackend.h"

namespace eng {

// The headless back end: draws nothing, records what would be drawn. A camera's target texture is
// filled with the colour it clears to, so off-screen pictures work without a window.
class NullRenderBackend : public RenderBackend {
public:
    struct Draw {
        Ref<MeshRenderer> renderer;
        Material material;
        float distance = 0;  // along the view to the nearest point of its box
    };
    struct View {
        Ref<Camera> camera;
        Color clearColor;
        CameraView::Lighting lighting;
        bool offScreen = false;  // into its target texture
        std::vector<Draw> draws;
    };

    void renderFrame(std::span<Camera* const> cameras, const RenderWorld& world) override;
    void renderCamera(Camera& camera, const RenderWorld& world) override;

    // The views of the last frame, in draw order.
    const std::vector<View>& lastFrame() const { return frame_; }
    // The last camera rendered on its own.
    const View& lastCameraRender() const { return single_; }
    std::uint64_t framesRendered() const { return frames_; }

private:
    void record(Camera& camera, const RenderWorld& world, View& view);
    std::vector<View> frame_;
    View single_;
    std::uint64_t frames_ = 0;
};

}  // namespace eng
