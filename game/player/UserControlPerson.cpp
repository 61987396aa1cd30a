/*
 * Drives the avatar on foot and hands it over to a pet and back. Update turns key presses into the
 * click methods, while FixedUpdate checks for a fall and then feeds the stick to the motor, unless
 * the avatar is riding. SetRide and SetUnRide mirror each other: they switch the shared riding
 * flag of MyPlayer, the motor's physics, the avatar's parent and the camera, in an order that
 * matters. Init has to run before the camera methods can move anything, since it supplies the
 * camera controller.
 */
#include "game/player/UserControlPerson.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/input/CrossPlatformInputManager.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/animals/AnimalComponentManager.h"
#include "game/animals/PetController.h"
#include "game/core/MyDebug.h"
#include "game/core/SceneSingleton.h"
#include "game/core/SceneTemplate.h"
#include "game/core/WorldEvents.h"
#include "game/persistence/SaveManager.h"
#include "game/player/MyPlayer.h"
#include "game/player/PlayerAutoTarget.h"
#include "game/player/PlayerMoveSound.h"
#include "game/player/PlayerSound.h"
#include "game/player/ThirdPersonCameraController.h"
#include "game/player/ThirdPersonCharacter.h"
#include "game/services/MyAnalytics.h"
#include "game/world/SceneIsland.h"

ENGINE_REGISTER_COMPONENT(UserControlPerson, eng::Component)

void UserControlPerson::reflect(eng::Reflector& r) {
    r.field("MountUpParticles", &UserControlPerson::MountUpParticles)
        .field("m_Character", &UserControlPerson::m_Character)
        .field("isFirst", &UserControlPerson::isFirst)
        .field("isRunning", &UserControlPerson::isRunning)
        .field("fallLimit", &UserControlPerson::fallLimit);
    r.method("JumpClick", &UserControlPerson::JumpClick)
        .method("DiveRollClick", &UserControlPerson::DiveRollClick)
        .method("RunClick", &UserControlPerson::RunClick)
        .method("SetCamera", &UserControlPerson::SetCamera);
}

UserControlPerson* UserControlPerson::instance() {
    return SceneSingleton<UserControlPerson>::find();
}

void UserControlPerson::Awake() {
    // A motor already assigned wins over the lookup. Init repeats this step, so it does not depend
    // on Awake having run.
    if (!m_Character) {
        m_Character = eng::Ref<ThirdPersonCharacter>(GetComponent<ThirdPersonCharacter>());
    }
}

void UserControlPerson::Init(SceneIsland* island) {
    if (!island) {
        return;
    }
    if (const eng::GameObject* ground = island->groundPlane.get()) {
        // Ground at height 20 puts the limit at -80; without a ground plane the limit keeps the
        // value it had.
        fallLimit = ground->transform()->position().y - 100;
    }
    m_CameraController = island->cameraController;
    island->player = eng::Ref<eng::GameObject>(gameObject());
    if (!m_Character) {
        m_Character = eng::Ref<ThirdPersonCharacter>(GetComponent<ThirdPersonCharacter>());
    }
    island->thirdPersonCharacter = m_Character;
    island->playerAutoTarget =
        eng::Ref<PlayerAutoTarget>(gameObject()->GetComponentInChildren<PlayerAutoTarget>(true));
}

void UserControlPerson::SetPosition(eng::Vector3 position, eng::Quaternion rotation) {
    transform()->setPosition(position);
    transform()->setRotation(rotation);
    // A placement is a new start: the speed of a fall does not come along.
    if (eng::Rigidbody* body = GetComponent<eng::Rigidbody>()) {
        body->setVelocity(eng::Vector3::zero());
    }
}

eng::Vector3 UserControlPerson::position() const {
    return transform()->position();
}

eng::Quaternion UserControlPerson::rotation() const {
    return transform()->rotation();
}

// ---------------------------------------------------------------------------------------------------
// Driving

eng::Vector2 UserControlPerson::stick(float horizontal, float vertical) {
    eng::Vector2 v(horizontal, vertical);
    // A full diagonal of (1, 1) has a squared length of 2 and becomes about (0.71, 0.71), so
    // diagonals are no faster. A half-pushed (0.3, 0.4) passes unchanged and keeps its slower
    // pace.
    if (v.sqrMagnitude() > 1) {
        v = v.normalized();
    }
    return v;
}

void UserControlPerson::FixedUpdate() {
    // Tested before the riding check below, so an avatar that falls while mounted is caught too.
    if (transform()->position().y < fallLimit) {
        fellOutOfTheWorld();
    } else {
        // Back above the limit, the next fall may be logged again.
        warnedFall_ = false;
    }
    if (MyPlayer::instance().pet.isRiding) {
        return;
    }
    const eng::Vector2 v = stick(eng::CrossPlatformInputManager::GetAxis("Horizontal"),
                                 eng::CrossPlatformInputManager::GetAxis("Vertical"));
    // A motor switched off (kinematic) is not driven.
    if (ThirdPersonCharacter* motor = m_Character.get(); motor && motor->enabled()) {
        // Called with a centred stick as well, so the motor also learns that the player has let
        // go.
        motor->Move(v.x, v.y, isRunning);
    }
    if (v.x != 0 || v.y != 0) {
        const eng::Vector3 at = transform()->position();
        MyAnalytics::PlayerMove(at.x, at.y, at.z);
    }
}

void UserControlPerson::fellOutOfTheWorld() {
    // Without a region the pointer is null as well, and the fall ends in the early return below.
    SaveManager* saves = SceneIsland::instance ? SceneIsland::instance->saveManager.get() : nullptr;
    if (!saves) {
        if (!warnedFall_) {
            MyDebug::Log("UserControlPerson: fell below " + std::to_string(fallLimit) +
                         " in a region without a save manager; the avatar stays where it is");
            warnedFall_ = true;
        }
        return;
    }
    // What a hard game drops on the way goes where the avatar last stood, not into the void.
    const ThirdPersonCharacter* motor = m_Character.get();
    // The places are tried in order: the last ground stood on, a bed in this region, then the
    // spawn point. When none exists the avatar is not moved before the bed call.
    if (motor && motor->lastGroundedPosition()) {
        SetPosition(*motor->lastGroundedPosition(), rotation());
    } else {
        const MyPlayer& player = MyPlayer::instance();
        // Not null here, because the save manager above was reached through the same instance.
        const SceneIsland* island = SceneIsland::instance;
        // A bed position of exactly (0, 0, 0) counts as no bed, and a bed in another region is
        // passed over because its coordinates mean nothing here.
        if (player.bedPosition != eng::Vector3() && player.bedRegion == island->Region) {
            SetPosition(player.bedPosition, rotation());
        } else if (const eng::GameObject* spawn = island->SpawnPoint.get()) {
            SetPosition(spawn->transform()->position(), spawn->transform()->rotation());
        }
    }
    saves->BtnMoveToBedClick();
}

void UserControlPerson::Update() {
    // Presses are polled once a frame rather than in FixedUpdate, since a frame may hold no
    // physics step or several.
    if (eng::Input::GetButtonDown("Jump")) {
        JumpClick();
    }
    if (eng::Input::GetKeyDown(eng::KeyCode::LeftControl)) {
        DiveRollClick();
    }
    if (eng::Input::GetKeyDown(eng::KeyCode::LeftShift)) {
        RunClick();
    }
}

void UserControlPerson::JumpClick() {
    if (ThirdPersonCharacter* motor = m_Character.get()) {
        motor->Jump();
    }
}

void UserControlPerson::DiveRollClick() {
    if (ThirdPersonCharacter* motor = m_Character.get()) {
        motor->DiveRoll();
    }
}

void UserControlPerson::RunClick() {
    // With no food left the toggle stays as it is, whether on or off.
    if (MyPlayer::instance().stats.GetStatValue(StatEnum::FOOD) <= 0) {
        return;
    }
    isRunning = !isRunning;
    // The sound takes the walking flag, the opposite of the toggle, so it has to be told after the
    // flip.
    PlayerMoveSound::SetIsWalk(!isRunning);
    WorldEvents::UpdateSpeedBtn();
}

void UserControlPerson::SetCamera(bool value) {
    // A repeated request stops here, so it does not reset a camera offset that a pet has set.
    if (value == isFirst) {
        return;
    }
    isFirst = value;
    ThirdPersonCameraController* rig = m_CameraController.get();
    const ThirdPersonCharacter* motor = m_Character.get();
    if (!rig || !motor) {
        return;
    }
    // First person sits exactly on its pivot with no offset; third person turns about the other
    // pivot and gets the rig's own offset back.
    if (value) {
        rig->SetRotationSpace(motor->CameraPaviotFirst.get());
        rig->SetCameraOffset(eng::Vector3::zero());
    } else {
        rig->SetRotationSpace(motor->CameraPaviotThird.get());
        rig->ResetCameraOffset();
    }
}

// ---------------------------------------------------------------------------------------------------
// Riding

void UserControlPerson::SetRide(eng::GameObject* pet) {
    const SceneIsland* island = SceneIsland::instance;
    // A scene can forbid pets through usePet; when no current scene is set, mounting is allowed.
    if (!island || (island->CurrentScene && !island->CurrentScene->usePet)) {
        return;
    }
    ThirdPersonCharacter* motor = m_Character.get();
    MyPlayer& player = MyPlayer::instance();
    // Tested before the flag is set below, so changing from one pet to another does not report a
    // new ride to the sound.
    if (!player.pet.isRiding) {
        PlayerSound::SetRide(true);
    }
    if (isFirst) {
        // Remembers that first person was on, so SetUnRide can restore it. The switch has to come
        // before the pet's camera offset is applied, as SetCamera(false) resets the offset.
        isFirstPet = true;
        SetCamera(false);
    }
    if (motor) {
        // A kinematic body is not moved by gravity or collisions, so physics cannot pull the rider
        // off the seat it is about to be attached to.
        motor->SetKinematic(true);
        motor->RemoveAllWaterEffect();
    }
    PlayerMoveSound::SetIsMove(false);
    player.pet.isRiding = true;
    if (motor) {
        motor->SetRiding(true);
    }
    PetController* controller = pet ? pet->GetComponent<PetController>() : nullptr;
    if (controller && controller->componentManager && controller->componentManager->ridePositions) {
        // Once the seat is the parent, a zero local pose puts the avatar exactly on it and the pet
        // carries it along. Without a seat the avatar still counts as riding but keeps its place.
        transform()->SetParent(controller->componentManager->ridePositions.get(), true);
        transform()->setLocalPosition(eng::Vector3::zero());
        transform()->setLocalRotation(eng::Quaternion::identity());
    }
    if (MountUpParticles) {
        MountUpParticles->Play();
    }
    // A strafing motor keeps the camera it has; SetUnRide makes the same test before resetting it.
    if (motor && !motor->isStrafing && controller && controller->componentManager && m_CameraController) {
        m_CameraController->SetCameraOffset(controller->componentManager->CameraOffset);
    }
    if (motor) {
        motor->inWater = false;
        motor->onWater = false;
        motor->UpdateAnimator(0);
    }
    if (controller) {
        controller->UpdateRiding();
    }
}

void UserControlPerson::ClearParent() {
    eng::Transform* parent = nullptr;
    if (const SceneIsland* island = SceneIsland::instance) {
        // With no region or no holder object the parent stays null, and the avatar is detached
        // from the pet all the same.
        if (eng::GameObject* holder = island->PlayerParent.get()) {
            parent = holder->transform();
        }
    }
    transform()->SetParent(parent, true);
    transform()->setLocalScale(eng::Vector3::one());
    // Only the heading survives: leaving a tilted seat at (20, 135, 5) gives (0, 135, 0), so the
    // avatar stands upright and faces the same way.
    transform()->setEulerAngles({0, transform()->eulerAngles().y, 0});
}

void UserControlPerson::SetUnRide(eng::GameObject* pet) {
    MyPlayer& player = MyPlayer::instance();
    ThirdPersonCharacter* motor = m_Character.get();
    // Reads the flag before it is cleared, so the sound is told only when a ride really ends.
    if (player.pet.isRiding) {
        PlayerSound::SetRide(false);
    }
    player.pet.isRiding = false;
    if (motor) {
        motor->SetRiding(false);
    }
    ClearParent();
    if (motor && !motor->isStrafing && m_CameraController) {
        m_CameraController->ResetCameraOffset();
        m_CameraController->ResetRotationSpace();
    }
    if (motor) {
        // Physics comes back only after ClearParent, when the avatar is off the seat and upright.
        motor->SetKinematic(false);
    }
    // A null pet, or one without a controller, skips this block; the avatar has been taken off by
    // then anyway.
    if (PetController* controller = pet ? pet->GetComponent<PetController>() : nullptr) {
        bool lands = true;
        if (pet->name().find("Pterodactyl") != std::string::npos) {
            // The ray starts one unit above the pet's origin, among the pet's and the rider's own
            // colliders, so both sets are left out or the ray could stop on them.
            std::vector<const eng::Collider*> ignore;
            for (const eng::Collider* c : pet->GetComponentsInChildren<eng::Collider>()) {
                ignore.push_back(c);
            }
            for (const eng::Collider* c : gameObject()->GetComponentsInChildren<eng::Collider>()) {
                ignore.push_back(c);
            }
            const auto below = eng::Physics::Raycast(
                pet->transform()->position() + eng::Vector3::up(), eng::Vector3::down(),
                eng::Physics::kInfinity, eng::kAllLayers, eng::QueryTriggerInteraction::Ignore, ignore);
            // Only a hit on something not tagged Map keeps the pet from landing; a ray that hits
            // nothing counts as landed.
            lands = !(below && below->collider && !below->collider->CompareTag("Map"));
            controller->IsGround = lands;
        }
        if (lands) {
            controller->UpdateRiding();
            controller->ResetRotationX();
        }
    }
    if (MountUpParticles) {
        MountUpParticles->Play();
    }
    // Comes after the camera resets above, which would otherwise undo the first-person pivot and
    // offset.
    if (isFirstPet) {
        isFirstPet = false;
        SetCamera(true);
    }
}
