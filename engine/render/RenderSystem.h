#pragma once

#include <memory>
#include <vector>

#include "engine/render/EnabledList.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSettings.h"

namespace eng {

class Camera;
class Light;
class MeshRenderer;
class ParticleSystem;

// The render state of the running engine: its enabled cameras, renderers and lights, the render and
// quality settings, and the back end that draws them in the engine's render phase (the null one until
// a window sets another). Reset with the engine's singletons.
class RenderSystem {
public:
    static RenderSystem& instance();

    RenderSettings& settings() { return settings_; }
    QualitySettings& quality() { return quality_; }

    RenderBackend& backend() { return *backend_; }
    // Null puts the null back end back.
    void setBackend(std::unique_ptr<RenderBackend> backend);

    void add(Camera& camera);
    void remove(Camera& camera);
    void add(MeshRenderer& renderer);
    void remove(MeshRenderer& renderer);
    void add(Light& light);
    void remove(Light& light);
    void add(ParticleSystem& particles);
    void remove(ParticleSystem& particles);
    // In the order they were enabled. Read them again after a change: a removal is closed up in the
    // list when it is next read, so that removing thousands takes no more than their number.
    const std::vector<Camera*>& cameras() const { return cameras_.items(); }
    const std::vector<MeshRenderer*>& renderers() const { return renderers_.items(); }
    const std::vector<Light*>& lights() const { return lights_.items(); }
    const std::vector<ParticleSystem*>& particleSystems() const { return particles_.items(); }
    // The enabled cameras by depth, lowest first; equal depths in the order they were enabled.
    std::vector<Camera*> camerasInDrawOrder() const;

    // The lists and settings a back end draws; read again when drawing later than the frame.
    RenderWorld world() const {
        return {renderers_.items(), lights_.items(), settings_, quality_, particles_.items()};
    }

    // One frame: what the engine's render phase runs.
    void renderFrame();
    void renderCamera(Camera& camera);

    // Attaches the frame to the running engine's render phase once.
    void attachToEngine();

    // Default settings and the null back end again, as the engine's singleton reset does.
    void reset();

private:
    RenderSystem();

    RenderSettings settings_;
    QualitySettings quality_;
    std::unique_ptr<RenderBackend> backend_;
    EnabledList<Camera> cameras_;
    EnabledList<MeshRenderer> renderers_;
    EnabledList<Light> lights_;
    EnabledList<ParticleSystem> particles_;
    std::weak_ptr<int> attached_;  // alive while the engine that runs our hook lives
};

}  // namespace eng
