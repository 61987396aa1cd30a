#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace eng {
class GameObject;
class ParticleSystem;
}  // namespace eng

class SceneIsland;
class ThirdPersonCameraController;
class ThirdPersonCharacter;

// The avatar's controller: each physics step it drives the motor with the stick, it owns the run
// toggle and the first- or third-person view, mounts the avatar on a pet and takes it off again, and
// sends the avatar back to its bed when it falls out of the world.
class UserControlPerson : public eng::Component {
    ENGINE_COMPONENT(UserControlPerson)
public:
    static void reflect(eng::Reflector& r);

    // The controller in the loaded scenes; null when none.
    static UserControlPerson* instance();

    // Played on mounting and dismounting.
    eng::Ref<eng::ParticleSystem> MountUpParticles;
    eng::Ref<ThirdPersonCharacter> m_Character;

    // The first-person view is on.
    bool isFirst = false;
    // The run toggle.
    bool isRunning = false;

    // Below this height the player has fallen off the world.
    float fallLimit = -100;

    // Hands the avatar to the region root: fills its player, motor and fall limit.
    void Init(SceneIsland* island);
    // Puts the avatar at a pose, at rest.
    void SetPosition(eng::Vector3 position, eng::Quaternion rotation);

    // The avatar's world pose.
    eng::Vector3 position() const;
    eng::Quaternion rotation() const;

    void JumpClick();
    void DiveRollClick();
    // Flips the run toggle, unless the avatar is starving.
    void RunClick();
    // First-person (true) or third-person view.
    void SetCamera(bool value);
    // Mounts the pet of that object, or takes the avatar off it.
    void SetRide(eng::GameObject* pet);
    void SetUnRide(eng::GameObject* pet);

    // The stick as the motor gets it: never longer than 1.
    static eng::Vector2 stick(float horizontal, float vertical);

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;

private:
    void fellOutOfTheWorld();
    // Back under the region, upright, where the seat was.
    void ClearParent();

    eng::Ref<ThirdPersonCameraController> m_CameraController;
    bool isFirstPet = false;
    // Told once a fall, not every step of it.
    bool warnedFall_ = false;
};
