#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Transform;
}  // namespace eng

// Keeps a flat object (a sign, an icon) turned toward the main camera: fully, or about the vertical
// axis only, keeping its own tilt. Every physics step.
class LookAtCamera : public eng::Component {
    ENGINE_COMPONENT(LookAtCamera)
public:
    static void reflect(eng::Reflector& r);

    bool FollowY = false;
    float _modeDistance = 350;
    bool _isVisible = false;
    eng::Ref<eng::Transform> _cameraTransform;

    void Start() override;
    void FixedUpdate() override;
};
