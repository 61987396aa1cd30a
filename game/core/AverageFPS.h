#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"

class CameraClipLayer;
class WeatherController;

// The island's view distance and fog: applies the distance to the main camera and the engine's
// shadows, and eases the engine's linear fog toward the current weather.
class AverageFPS : public eng::Component {
    ENGINE_COMPONENT(AverageFPS)
public:
    static void reflect(eng::Reflector& r);

    eng::Ref<WeatherController> weater;
    // The main camera's per-layer draw-distance factors.
    eng::Ref<CameraClipLayer> cameraClipLayer;
    // The fog range factor the rain sets.
    float RangeFog = 1;
    // The view distance in force.
    int cameraDistance = 0;

    // The one in the loaded scenes; null when none.
    static AverageFPS* find();

    // Clamped to 100 to 300, stored, applied to the far clip, the per-layer draw distances and the
    // shadows, and announced.
    void SetCameraDistance(int distance);
    // At most 20000, on the remembered main camera or, when it is gone or inactive, the current one;
    // nothing happens without a main camera.
    void SetMainCameraFarClipPlane(float distance);
    // One step of the fog toward the weather's targets, or fog off when the player has turned it off.
    void UpdateFog();

    void Start() override;

private:
    eng::Camera* mainCamera();
    // The per-layer draw distances follow the view distance (not the pause's or a panel's far clip).
    void applyCullDistances();
    eng::Ref<eng::Camera> camera_;
};
