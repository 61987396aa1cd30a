#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "game/player/ThirdPersonCameraControllerStartSettings.h"

namespace eng {
class Transform;
}
class ThirdPersonCharacter;

// The camera rig that orbits the avatar: late in each frame it follows its pivot, turns by the look
// drag (yaw and pitch) and eases its yaw behind the moving avatar. The camera is its child, placed
// at an offset.
class ThirdPersonCameraController : public eng::Component {
    ENGINE_COMPONENT(ThirdPersonCameraController)
public:
    static void reflect(eng::Reflector& r);

    static constexpr eng::Vector3 kDefaultOffset{0, 1.3f, -2.7f};

    // The camera object, a child of the rig.
    eng::Ref<eng::Transform> m_cam;
    // Degrees per unit of touch delta.
    float rotationSensitivity = 1;
    // Pitch limits in degrees, inside (-360, 360).
    float yMinLimit = -40;
    float yMaxLimit = 70;
    ThirdPersonCameraControllerStartSettings settings;

    // A look drag is in progress.
    bool nowRotate() const;

    // The camera's local position on the rig.
    void SetCameraOffset(eng::Vector3 offset);
    // Behind and above the avatar.
    void ResetCameraOffset();
    // The rig follows the avatar itself.
    void ResetRotationSpace();
    void SetRotationSpace(eng::Transform* space);

    // Below -360 add 360, above 360 subtract 360, then clamp.
    static float ClampAngle(float angle, float min, float max);

    // x = yaw, y = pitch, in degrees.
    eng::Vector2 rotationAngle() const { return rotationAngle_; }
    eng::Transform* rotationSpace() const { return curRotationSpace.get(); }

    void Start() override;
    void LateUpdate() override;

private:
    void turnByTouch();
    void easeBehindAvatar(const ThirdPersonCharacter* avatar);
    void turnAvatarInFirstPerson(ThirdPersonCharacter* avatar);

    eng::Ref<ThirdPersonCharacter> thirdPersonCharacter;
    eng::Vector2 rotationAngle_;
    eng::Ref<eng::Transform> curRotationSpace;
};
