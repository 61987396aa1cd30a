#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MathFields.h"
#include "engine/render/RenderSystem.h"

namespace eng {

ENGINE_REGISTER_COMPONENT(Camera, Component)

void Camera::reflect(Reflector& r) {
    r.field("fieldOfView", &Camera::fieldOfView)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane)
        .field("layerCullSpherical", &Camera::layerCullSpherical)
        .field("backgroundColor", &Camera::backgroundColor)
        .field("depth", &Camera::depth);
}

Camera::~Camera() {
    RenderSystem::instance().remove(*this);
}

Camera* Camera::main() {
    for (Camera* camera : RenderSystem::instance().cameras()) {
        if (camera->CompareTag(kMainCameraTag)) {
            return camera;
        }
    }
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    return RenderSystem::instance().cameras();
}

void Camera::Render() {
    if (!targetTexture) {
        Log::warning("camera " + gameObject()->path() + ": Render needs a target texture");
        return;
    }
    RenderSystem::instance().renderCamera(*this);
}

std::optional<Picture> Camera::renderToPicture(int width, int height) {
    std::shared_ptr<RenderTexture> texture = RenderTexture::Create(width, height);
    if (!texture) {
        return std::nullopt;
    }
    std::shared_ptr<RenderTexture> kept = std::exchange(targetTexture, texture);
    RenderSystem::instance().renderCamera(*this);
    targetTexture = std::move(kept);
    return texture->readPixels();
}

void Camera::OnEnable() {
    RenderSystem::instance().add(*this);
}

void Camera::OnDisable() {
    RenderSystem::instance().remove(*this);
}

}  // namespace eng
