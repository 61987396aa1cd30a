#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace eng {

// Leaves a fading trail along its object's path: while it is enabled and emitting, the object's world
// position is recorded after each frame's updates once it has moved `minVertexDistance` from the last
// point, and every point lives `time` seconds of game time. A disabled trail is empty, so a trail
// switched on for a swing starts at the weapon, not where the last swing ended. The points are what a
// back end draws from; the window does not draw trails yet.
class TrailRenderer : public Component {
    ENGINE_COMPONENT(TrailRenderer)
public:
    static void reflect(Reflector& r);

    struct Point {
        Vector3 position;
        float time = 0;  // game time it was recorded at
    };

    float time = 5;
    float startWidth = 1;
    float endWidth = 0;
    Color startColor = Color::white();
    Color endColor{1, 1, 1, 0};
    float minVertexDistance = 0.1f;
    // Records new points; the old ones still fade out when it stops.
    bool emitting = true;

    // Oldest first.
    const std::vector<Point>& points() const { return points_; }
    int positionCount() const { return static_cast<int>(points_.size()); }
    void Clear() { points_.clear(); }

    void LateUpdate() override;
    void OnDisable() override;

private:
    std::vector<Point> points_;
};

}  // namespace eng
