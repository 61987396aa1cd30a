/*
 * Keeps a list of timed positions for the trail; each LateUpdate first drops the expired points,
 * then adds at most one new one.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>

#include "engine/core/MathFields.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace eng {

ENGINE_REGISTER_COMPONENT(TrailRenderer, Component)

void TrailRenderer::reflect(Reflector& r) {
    r.field("time", &TrailRenderer::time)
        .field("startWidth", &TrailRenderer::startWidth)
        .field("endWidth", &TrailRenderer::endWidth)
        .field("startColor", &TrailRenderer::startColor)
        .field("endColor", &TrailRenderer::endColor)
        .field("minVertexDistance", &TrailRenderer::minVertexDistance)
        .field("emitting", &TrailRenderer::emitting);
    r.method("Clear", &TrailRenderer::Clear);
}

void TrailRenderer::LateUpdate() {
    const float now = Time::time();
    // `time` is the lifetime and p.time the moment of recording. This runs before the emitting
    // check so that a stopped trail still fades.
    std::erase_if(points_, [&](const Point& p) { return now - p.time > time; });
    if (!emitting) {
        return;
    }
    const Vector3 here = transform()->position();
    // Distances are compared squared, 0.1 as 0.01. An object at rest gets a fresh point once its
    // last one expires.
    if (points_.empty() ||
        (points_.back().position - here).sqrMagnitude() > minVertexDistance * minVertexDistance) {
        points_.push_back({here, now});
    }
}

void TrailRenderer::OnDisable() {
    points_.clear();
}

}  // namespace eng
