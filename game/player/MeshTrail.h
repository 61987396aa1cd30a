#pragma once

#include <deque>
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace eng {
class Mesh;
}

// One cross-section of a ribbon: where it stood, which way was up, and when (game time).
struct MeshTrailSection {
    eng::Vector3 point;
    eng::Vector3 upDir;
    float time = 0;
};

// A ribbon that follows its object: after every frame's updates a section is added once the object
// has moved `minDistance`, sections older than `time` fall off the far end, and the object's mesh is
// rebuilt from them, a strip `height` tall centred on the object.
class MeshTrail : public eng::Component {
    ENGINE_COMPONENT(MeshTrail)
public:
    static void reflect(eng::Reflector& r);

    float height = 2;
    float time = 2;
    // Sections stand along world up instead of the object's own up.
    bool alwaysUp = false;
    float minDistance = 0.1f;
    eng::Color startColor = eng::Color::white();
    eng::Color endColor{1, 1, 1, 0};
    // Newest first.
    std::deque<MeshTrailSection> sections;
    std::shared_ptr<eng::Mesh> mesh;
    bool isInit = false;

    void Start() override;
    void LateUpdate() override;
    // A ribbon parked with its object (a pooled arrow) starts afresh where it next appears.
    void OnDisable() override;

private:
    void init();
    void rebuild();
};
