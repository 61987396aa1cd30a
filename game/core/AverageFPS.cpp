/*
 * Applies one view distance to the camera's far clip, the per-layer cull distances and the
 * shadows, and moves the engine's fog toward values chosen by the weather. Start takes the stored
 * distance, while SetCameraDistance clamps, stores and announces a new one. UpdateFog works from
 * the distance these two leave in cameraDistance and makes one step per call, so it must be called
 * repeatedly for the fog to arrive.
 */
#include "game/core/AverageFPS.h"

#include <algorithm>
#include <utility>

#include "engine/core/FindObjects.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "game/core/MyGameManager.h"
#include "game/core/WorldEvents.h"
#include "game/player/CameraClipLayer.h"
#include "game/world/WeatherController.h"

ENGINE_REGISTER_COMPONENT(AverageFPS, eng::Component)

void AverageFPS::reflect(eng::Reflector& r) {
    r.field("weater", &AverageFPS::weater)
        .field("cameraClipLayer", &AverageFPS::cameraClipLayer)
        .field("RangeFog", &AverageFPS::RangeFog)
        .field("cameraDistance", &AverageFPS::cameraDistance)
        .method("UpdateFog", &AverageFPS::UpdateFog);
}

AverageFPS* AverageFPS::find() {
    return eng::FindObjectOfType<AverageFPS>();
}

void AverageFPS::Start() {
    cameraDistance = MyGameManager::cameraDistance();
    SetMainCameraFarClipPlane(static_cast<float>(cameraDistance));
    applyCullDistances();
}

void AverageFPS::applyCullDistances() {
    if (cameraClipLayer) {
        cameraClipLayer->UpdateCullDistances(static_cast<float>(cameraDistance));
    }
}

void AverageFPS::SetCameraDistance(int distance) {
    cameraDistance = std::clamp(distance, MyGameManager::MinCameraDistance, MyGameManager::MaxCameraDistance);
    MyGameManager::cameraDistance(cameraDistance);
    SetMainCameraFarClipPlane(static_cast<float>(cameraDistance));
    applyCullDistances();
    // A quarter of the view distance: 100 gives 25 and 300 gives 75, both below the cap of 150.
    eng::QualitySettings::current().shadowDistance =
        std::min(cameraDistance * 0.25f, MyGameManager::MinCameraDistance * 1.5f);
    WorldEvents::UpdateCameraDistance(cameraDistance);
}

eng::Camera* AverageFPS::mainCamera() {
    // The lookup is repeated only when the remembered camera is gone or disabled; the result can
    // still be null.
    if (!camera_ || !camera_->isActiveAndEnabled()) {
        camera_ = eng::Camera::main();
    }
    return camera_.get();
}

// Leaves cameraDistance alone, so a far clip set for a while does not shift the fog or the
// per-layer distances.
void AverageFPS::SetMainCameraFarClipPlane(float distance) {
    if (eng::Camera* camera = mainCamera()) {
        camera->farClipPlane = std::min(distance, static_cast<float>(MyGameManager::MaxCameraSKY));
    }
}

namespace {

// Start and end the fog heads for in a weather; Custom and Storm close in completely.
std::pair<float, float> fogTargets(WeatherKind kind, float viewRange) {
    // Only Clear follows the view range: 200 gives a start of 120 and an end of 240. Dust and Fog
    // use fixed distances.
    switch (kind) {
        case WeatherKind::Clear:
            return {viewRange * 0.6f, viewRange * 1.2f};
        case WeatherKind::Dust:
            return {150, 400};
        case WeatherKind::Fog:
            return {50, 300};
        case WeatherKind::Custom:
        case WeatherKind::Storm:
            break;
    }
    return {0, 0};
}

}  // namespace

void AverageFPS::UpdateFog() {
    eng::RenderSettings& fog = eng::RenderSettings::current();
    if (!MyGameManager::fog()) {
        fog.fog = false;
        return;
    }
    if (!weater) {
        // The weather comes in its own template beside the region's; content need not link them.
        weater = WeatherController::Find();
    }
    // Without a weather the fog keeps its last distances.
    if (!weater) {
        return;
    }
    const auto [start, end] = fogTargets(weater->Weather, RangeFog * static_cast<float>(cameraDistance));
    // The share of the remaining gap covered in this step; the clamp prevents overshooting. With
    // 0.25, a start of 100 heading for 200 becomes 125, then 143.75.
    const float t = std::clamp(weater->FadeTime, 0.0f, 1.0f);
    fog.fogStartDistance += (start - fog.fogStartDistance) * t;
    fog.fogEndDistance += (end - fog.fogEndDistance) * t;
}
