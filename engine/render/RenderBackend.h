#pragma once

#include <span>
#include <vector>

namespace eng {

class Camera;
class Light;
class MeshRenderer;
class ParticleSystem;
struct QualitySettings;
struct RenderSettings;

// Everything a back end draws from in one frame.
struct RenderWorld {
    const std::vector<MeshRenderer*>& renderers;  // enabled, on active objects
    const std::vector<Light*>& lights;
    const RenderSettings& settings;
    const QualitySettings& quality;
    const std::vector<ParticleSystem*>& particles;  // enabled, on active objects
};

// Turns the world into pictures. The engine's render phase calls renderFrame once a frame; a camera
// asked to render on its own (Camera::Render) comes through renderCamera. Back ends use CameraView
// for what a camera sees, so that they agree on it.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    // The enabled cameras in draw order (by depth, lowest first); each into its target texture when
    // it has one, else onto the screen.
    virtual void renderFrame(std::span<Camera* const> cameras, const RenderWorld& world) = 0;
    // One camera into its target texture, now; the camera has one.
    virtual void renderCamera(Camera& camera, const RenderWorld& world) = 0;
};

}  // namespace eng
