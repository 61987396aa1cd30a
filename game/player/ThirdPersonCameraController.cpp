/*
 * Keeps a yaw and a pitch for the camera rig and applies them once per LateUpdate. Outside pause
 * and menu a touch drag changes both angles; while the avatar moves without strafing and no touch
 * is held, the yaw eases towards the heading of the rotation space. The rig then takes the
 * position of that space, and outside the menu its rotation is rebuilt from the two angles. In
 * first person a standing avatar is turned to the rig's yaw.
 */
#include "game/player/ThirdPersonCameraController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "game/core/MApplication.h"
#include "game/core/MyUtils.h"
#include "game/core/SceneController.h"
#include "game/player/MyPlayer.h"
#include "game/player/PanelOnPointerEvent.h"
#include "game/player/ThirdPersonCharacter.h"
#include "game/player/UserControlPerson.h"
#include "game/world/SceneIsland.h"

ENGINE_REGISTER_COMPONENT(ThirdPersonCameraController, eng::Component)

namespace {

// Null while there is no HUD; the callers treat that as no touch.
PanelOnPointerEvent* lookSurface() {
    SceneController* hud = SceneController::instance;
    return hud ? hud->panelOnPointerEvent.get() : nullptr;
}

ThirdPersonCharacter* islandAvatar() {
    return SceneIsland::instance ? SceneIsland::instance->thirdPersonCharacter.get() : nullptr;
}

}  // namespace

void ThirdPersonCameraController::reflect(eng::Reflector& r) {
    r.field("m_cam", &ThirdPersonCameraController::m_cam)
        .field("rotationSensitivity", &ThirdPersonCameraController::rotationSensitivity)
        .field("yMinLimit", &ThirdPersonCameraController::yMinLimit)
        .field("yMaxLimit", &ThirdPersonCameraController::yMaxLimit)
        .field("settings", &ThirdPersonCameraController::settings)
        .method("ResetCameraOffset", &ThirdPersonCameraController::ResetCameraOffset)
        .method("ResetRotationSpace", &ThirdPersonCameraController::ResetRotationSpace);
}

void ThirdPersonCameraController::Start() {
    ResetRotationSpace();
    if (const UserControlPerson* control = UserControlPerson::instance()) {
        thirdPersonCharacter = eng::Ref<ThirdPersonCharacter>(control->GetComponent<ThirdPersonCharacter>());
    }
}

bool ThirdPersonCameraController::nowRotate() const {
    const PanelOnPointerEvent* surface = lookSurface();
    return surface && surface->toucheInputDeltaMy.isTouch;
}

void ThirdPersonCameraController::SetCameraOffset(eng::Vector3 offset) {
    if (m_cam) {
        m_cam->setLocalPosition(offset);
    }
}

void ThirdPersonCameraController::ResetCameraOffset() {
    SetCameraOffset(kDefaultOffset);
}

// Without an avatar the space becomes null, and LateUpdate tries again in each later frame until
// there is one.
void ThirdPersonCameraController::ResetRotationSpace() {
    ThirdPersonCharacter* avatar = islandAvatar();
    SetRotationSpace(avatar ? avatar->transform() : nullptr);
}

void ThirdPersonCameraController::SetRotationSpace(eng::Transform* space) {
    curRotationSpace = eng::Ref<eng::Transform>(space);
}

// Takes off one turn at most: 400 becomes 40, while 350 is left alone and meets the upper limit,
// 70 with the default pitch range.
float ThirdPersonCameraController::ClampAngle(float angle, float min, float max) {
    if (angle < -360) {
        angle += 360;
    }
    if (angle > 360) {
        angle -= 360;
    }
    return std::clamp(angle, min, max);
}

void ThirdPersonCameraController::LateUpdate() {
    const bool inMenu = MyPlayer::instance().inMenu();
    if (!MApplication::pause() && !inMenu) {
        turnByTouch();
    }
    ThirdPersonCharacter* avatar = islandAvatar();
    if (!curRotationSpace) {
        // The avatar came after the rig, or the space it followed is gone.
        ResetRotationSpace();
    }
    // Must come before the rotation is built below, so that this frame's easing shows at once.
    easeBehindAvatar(avatar);

    eng::Transform* rig = transform();
    if (curRotationSpace) {
        rig->setPosition(curRotationSpace->position());
    }
    // In the menu the rig still follows its space, but its rotation is not written, so the opening
    // move can turn the transform undisturbed.
    if (inMenu) {
        return;
    }
    // Yaw stands on the left and so acts about the world's up axis after the pitch, which keeps
    // the horizon level.
    rig->setRotation(eng::Quaternion::angleAxis(rotationAngle_.x, eng::Vector3::up()) *
                     eng::Quaternion::angleAxis(rotationAngle_.y, eng::Vector3::right()));
    turnAvatarInFirstPerson(avatar);
}

void ThirdPersonCameraController::turnByTouch() {
    PanelOnPointerEvent* surface = lookSurface();
    if (!surface || !surface->onPointerDown) {
        return;
    }
    const eng::Vector2 d = surface->toucheInputDeltaMy.GetTouchDelta();
    rotationAngle_.x = std::fmod(rotationAngle_.x + d.x * rotationSensitivity, 360.0f);
    // With a sensitivity of 1, a pitch of 65 and a d.y of -10 give 75, which is held at the
    // default limit of 70.
    rotationAngle_.y =
        std::fmod(ClampAngle(rotationAngle_.y - d.y * rotationSensitivity, yMinLimit, yMaxLimit), 360.0f);
}

void ThirdPersonCameraController::easeBehindAvatar(const ThirdPersonCharacter* avatar) {
    if (!avatar || !avatar->isMovig || avatar->isStrafing || nowRotate() || !curRotationSpace) {
        return;
    }
    // The rig's heading is its own yaw, not its transform: the opening move turns the transform too, and
    // easing from that would drift the yaw for as long as the move lasts.
    const eng::Vector3 heading =
        eng::Quaternion::angleAxis(rotationAngle_.x, eng::Vector3::up()) * eng::Vector3::forward();
    const float a = MSystem::Utility::MyUtils::AngleAroundAxisZ(curRotationSpace->forward(), heading);
    // The cap keeps a very long frame from carrying the yaw past its goal.
    const float dt = std::min(eng::Time::deltaTime(), 1.0f);
    // Covers only the share dt of the way in each frame: with a at 30 degrees and dt at 0.02 the
    // yaw changes by 0.6 degrees.
    rotationAngle_.x = eng::Mathf::lerpAngle(rotationAngle_.x, rotationAngle_.x - a, dt);
}

void ThirdPersonCameraController::turnAvatarInFirstPerson(ThirdPersonCharacter* avatar) {
    const UserControlPerson* control = UserControlPerson::instance();
    if (!avatar || !control || !control->isFirst || avatar->isMovig) {
        return;
    }
    avatar->ApplyFirstRotation(transform()->eulerAngles().y);
}
