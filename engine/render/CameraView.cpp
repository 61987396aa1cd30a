#include "engine/render/CameraView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"

namespace eng {

bool CameraView::sees(const Camera& camera, const MeshRenderer& renderer, float& distance) {
    const Transform* eye = camera.transform();
    const Vector3 position = eye->position();
    const Vector3 forward = eye->forward();
    const Bounds box = renderer.bounds();
    // The box's nearest and farthest depth along the view.
    const Vector3 e = box.extents;
    const float reach = std::abs(forward.x) * e.x + std::abs(forward.y) * e.y + std::abs(forward.z) * e.z;
    const float centre = Vector3::dot(box.center - position, forward);
    const float nearest = centre - reach;
    const float farthest = centre + reach;
    if (farthest < camera.nearClipPlane || nearest > camera.farClipPlane) {
        return false;
    }
    distance = std::max(nearest, 0.0f);
    const int layer = renderer.gameObject()->layer();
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

Color CameraView::clearColor(const Camera& camera, const RenderSettings& settings) {
    return settings.sky.mode == SkyMode::None ? camera.backgroundColor : settings.sky.horizon;
}

}  // namespace eng
