/*
 * Turns a camera's settings into pixels, rays and drawing requests. Enabling a camera puts it in
 * the render system's list, from which main and allCameras read; disabling or destroying it takes
 * it out. pixelWidth and pixelHeight choose the target texture or the device's screen, and both
 * screen conversions build on them, so a ray and a screen point refer to the same picture. Drawing
 * is handed to the render system, which finds the destination in targetTexture.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MathFields.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/RenderSystem.h"

namespace eng {

ENGINE_REGISTER_COMPONENT(Camera, Component)

bool FieldTraits<std::shared_ptr<RenderTexture>>::parse(const FieldInput& in,
                                                        std::shared_ptr<RenderTexture>& out,
                                                        const RefResolver&, std::string& error) {
    if (detail::trim(in.value).empty()) {
        out.reset();
        return true;
    }
    // The third slot starts at 24, so "256,128" becomes {256, 128, 24}, while a third number in
    // the text replaces it.
    float v[3] = {0, 0, 24};
    int found = 0;
    // Fractions are refused here because the casts below would cut them silently: "256.5,128" is
    // an error, not a width of 256.
    const bool whole = detail::parseFloats(in.value, v, 3, found) && found >= 2 &&
                       std::all_of(std::begin(v), std::end(v), [](float f) { return f == std::floor(f); });
    if (whole) {
        out = RenderTexture::Create(static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]));
    }
    if (!whole || !out) {
        error = "expected \"width,height[,depthBits]\" of a render texture, got \"" + in.value + "\"";
        return false;
    }
    return true;
}

std::string FieldTraits<std::shared_ptr<RenderTexture>>::format(const std::shared_ptr<RenderTexture>& v) {
    return v ? std::to_string(v->width()) + "," + std::to_string(v->height()) + "," +
                   std::to_string(v->depth())
             : std::string();
}

void Camera::reflect(Reflector& r) {
    r.field("fieldOfView", &Camera::fieldOfView)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane)
        .field("layerCullSpherical", &Camera::layerCullSpherical)
        .field("backgroundColor", &Camera::backgroundColor)
        .field("ownLight", &Camera::ownLight)
        .field("ownAmbient", &Camera::ownAmbient)
        .field("ownLightColor", &Camera::ownLightColor)
        .field("ownLightTravel", &Camera::ownLightTravel)
        .field("depth", &Camera::depth)
        .field("targetTexture", &Camera::targetTexture);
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

float Camera::pixelWidth() const {
    if (targetTexture) {
        return static_cast<float>(targetTexture->width());
    }
    return Engine::exists() ? static_cast<float>(Engine::instance().device().screenWidth()) : 0.0f;
}

float Camera::pixelHeight() const {
    if (targetTexture) {
        return static_cast<float>(targetTexture->height());
    }
    return Engine::exists() ? static_cast<float>(Engine::instance().device().screenHeight()) : 0.0f;
}

// Builds the direction in the camera's own frame at depth 1, then turns it into the world. With a
// 60 degree view of 800 by 600, halfHeight is 0.577 and halfWidth 0.770, so the point (800, 300)
// gives local (0.770, 0, 1).
Ray Camera::ScreenPointToRay(Vector3 screenPoint) const {
    const Transform* eye = transform();
    const float width = pixelWidth();
    const float height = pixelHeight();
    // Written as negations so that a NaN size also ends here, before the divisions. Without an
    // engine and a target texture both sizes are 0 and the ray runs straight ahead.
    if (!(width > 0) || !(height > 0)) {
        return Ray(eye->position(), eye->forward());
    }
    // Through the near plane at the point: -1..1 across the view, y up as the screen's is.
    const float x = screenPoint.x / width * 2 - 1;
    const float y = screenPoint.y / height * 2 - 1;
    const float halfHeight = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    const float halfWidth = halfHeight * width / height;
    const Vector3 local{x * halfWidth, y * halfHeight, 1};
    // Since local has depth 1, scaling it by nearClipPlane lands on the near plane itself.
    const Vector3 origin = eye->position() + eye->rotation() * (local * nearClipPlane);
    return Ray(origin, eye->rotation() * local);
}

// The reverse of ScreenPointToRay: in the same 800 by 600 view, a local position of (0.385, 0, 1)
// gives x = 0.5 and so pixel 600 across, 300 up.
Vector3 Camera::WorldToScreenPoint(Vector3 position) const {
    const Transform* eye = transform();
    const Vector3 local = Quaternion::inverse(eye->rotation()) * (position - eye->position());
    const float width = pixelWidth();
    const float height = pixelHeight();
    // A point level with the eye has no projection, as the divisions below would be by zero; it
    // gets the centre of the screen.
    if (!(width > 0) || !(height > 0) || local.z == 0) {
        return {width * 0.5f, height * 0.5f, local.z};
    }
    const float halfHeight = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    const float halfWidth = halfHeight * width / height;
    const float x = local.x / (local.z * halfWidth);
    const float y = local.y / (local.z * halfHeight);
    return {(x + 1) * 0.5f * width, (y + 1) * 0.5f * height, local.z};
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
    // The render system draws to whatever targetTexture holds, so the new texture stands in for
    // the call and the old one goes back before the pixels are read.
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
