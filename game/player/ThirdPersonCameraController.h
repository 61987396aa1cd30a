#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace eng {
class Transform;
}

// The camera rig that orbits the avatar.
class ThirdPersonCameraController : public eng::Component {
    ENGINE_COMPONENT(ThirdPersonCameraController)
public:
    static void reflect(eng::Reflector& r);

    // The camera's local position on the rig.
    void SetCameraOffset(eng::Vector3 offset);
    // Behind and above the avatar.
    void ResetCameraOffset();
    // The rig follows the avatar itself.
    void ResetRotationSpace();
    void SetRotationSpace(eng::Transform* space);
};
