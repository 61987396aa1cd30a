/*
 * Decides what a camera draws and under which light, from plain geometry and settings, with no
 * state kept between calls. A caller first asks sees, which also yields the distance that
 * detailFor and screenHeightOf need, and then withinSides, which needs the aspect of the picture.
 * clearColor and lightingOf both give way to a camera with a light of its own.
 */
#include "engine/render/CameraView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/LODGroup.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"

namespace eng {

bool CameraView::sees(const Camera& camera, const MeshRenderer& renderer, float& distance) {
    return sees(camera, renderer.gameObject()->layer(), renderer.bounds(), distance);
}

bool CameraView::sees(const Camera& camera, int layer, const Bounds& box, float& distance) {
    const Transform* eye = camera.transform();
    const Vector3 position = eye->position();
    const Vector3 forward = eye->forward();
    // The box's nearest and farthest depth along the view.
    const Vector3 e = box.extents;
    // Half the box's length as measured along the view. Looking along z at a box with extents (1,
    // 2, 3) whose centre is 10 ahead, reach is 3, nearest 7 and farthest 13.
    const float reach = std::abs(forward.x) * e.x + std::abs(forward.y) * e.y + std::abs(forward.z) * e.z;
    const float centre = Vector3::dot(box.center - position, forward);
    const float nearest = centre - reach;
    const float farthest = centre + reach;
    if (farthest < camera.nearClipPlane || nearest > camera.farClipPlane) {
        return false;
    }
    // Set before the layer test, which compares it; a box that reaches behind the eye counts as
    // distance 0. On the earlier return it is left as the caller had it.
    distance = std::max(nearest, 0.0f);
    if (layer >= 0 && layer < static_cast<int>(camera.layerCullDistances.size())) {
        const float cull = camera.layerCullDistances[static_cast<std::size_t>(layer)];
        if (cull > 0) {
            const float measured =
                camera.layerCullSpherical ? std::sqrt(box.sqrDistance(position)) : distance;
            if (measured > cull) {
                return false;
            }
        }
    }
    return true;
}

// The normals are not of unit length, which is fine as just the sign of the sum counts. With a 90
// degree view and aspect 1, the right side's normal is forward - right; a box of extents 1 centred
// 5 right and 2 ahead gives -3 + 2 = -1 and is out.
bool CameraView::withinSides(const Camera& camera, float aspect, const Bounds& box) {
    const Transform* eye = camera.transform();
    const Vector3 forward = eye->forward();
    const Vector3 right = eye->right();
    const Vector3 up = eye->up();
    constexpr float kDegrees = 3.14159265358979f / 180.0f;
    const float tanUp = std::tan(camera.fieldOfView * 0.5f * kDegrees);
    const float tanSide = tanUp * aspect;
    const Vector3 offset = box.center - eye->position();
    // Each side as the plane through the eye whose normal points into the view; the box is beyond it
    // when even its corner farthest along that normal lies behind it.
    const Vector3 inward[4] = {forward * tanSide - right, forward * tanSide + right, forward * tanUp - up,
                               forward * tanUp + up};
    for (const Vector3& n : inward) {
        const float reach =
            std::abs(n.x) * box.extents.x + std::abs(n.y) * box.extents.y + std::abs(n.z) * box.extents.z;
        if (Vector3::dot(offset, n) + reach < 0) {
            return false;
        }
    }
    return true;
}

// At 90 degrees and distance 10 the view is 20 high, so extents (1, 2, 2), a diagonal of 6, give
// 0.3. Distances short of the near plane count as the near plane, which keeps a camera inside the
// box from dividing by zero.
float CameraView::screenHeightOf(const Camera& camera, const Bounds& box, float distance) {
    constexpr float kDegrees = 3.14159265358979f / 180.0f;
    const float view =
        2.0f * std::max(distance, camera.nearClipPlane) * std::tan(camera.fieldOfView * 0.5f * kDegrees);
    return view > 0 ? 2.0f * box.extents.magnitude() / view : 1.0f;
}

MeshDetail CameraView::detailFor(const Camera& camera, const MeshRenderer& renderer, const Bounds& box,
                                 float distance) {
    const LODGroup* group = renderer.lodGroup();
    return group && group->isActiveAndEnabled() && screenHeightOf(camera, box, distance) < group->coarseBelow
               ? MeshDetail::Coarse
               : MeshDetail::Full;
}

Color CameraView::clearColor(const Camera& camera, const RenderSettings& settings) {
    return camera.ownLight || settings.sky.mode == SkyMode::None ? camera.backgroundColor
                                                                 : settings.sky.horizon;
}

CameraView::Lighting CameraView::lightingOf(const Camera& camera, const RenderSettings& settings,
                                            const std::vector<Light*>& lights) {
    Lighting lighting;
    if (camera.ownLight) {
        // Turned by the camera's rotation because ownLightTravel is given in its frame, while the
        // shaders light in world space.
        const Vector3 travel = camera.transform()->rotation() * camera.ownLightTravel;
        lighting.ambient = camera.ownAmbient;
        // A light with no direction comes from straight ahead of the camera rather than from nowhere.
        lighting.sunTravel = travel == Vector3::zero() ? camera.transform()->forward() : travel.normalized();
        lighting.sunColor = camera.ownLightColor;
        return lighting;
    }
    const Light* sun = Light::sunOf(lights);
    lighting.ambient = settings.ambientLight;
    // Without a sun the direction still has unit length, and the black colour makes it add
    // nothing.
    lighting.sunTravel = sun ? sun->direction() : Vector3::down();
    lighting.sunColor = sun ? sun->color * sun->intensity : Color::black();
    lighting.fog = settings.fog;
    lighting.sky = settings.sky.mode != SkyMode::None;
    return lighting;
}

}  // namespace eng
