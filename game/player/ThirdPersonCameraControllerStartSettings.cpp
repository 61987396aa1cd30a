/*
 * Plays the camera's opening move and converts its settings from and to scene text. SetStartPos
 * puts the pivot and the camera in the starting pose; StartRotation then runs two tweens side by
 * side over the same time, one for the camera's place and one for the pivot's turn. Only the
 * pivot's tween reports the end. Neither method calls the other, so the caller has to set the pose
 * first.
 */
#include "game/player/ThirdPersonCameraControllerStartSettings.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MathFields.h"
#include "engine/core/Transform.h"
#include "engine/fx/Tweens.h"
#include "game/core/RecordText.h"
#include "game/player/UserControlPerson.h"

namespace {

// Without an avatar the angles are zero, and the pivot then turns to its parent's axes.
eng::Vector3 avatarAngles() {
    const UserControlPerson* avatar = UserControlPerson::instance();
    return avatar ? avatar->rotation().eulerAngles() : eng::Vector3();
}

}  // namespace

void ThirdPersonCameraControllerStartSettings::StartRotation(std::function<void()> done) {
    // A missing camera only drops the glide; the turn and its callback still go ahead.
    if (cameraMain) {
        eng::Tweens::LocalMove(*cameraMain->transform(), cameraEndPos, time);
    }
    if (!cameraPivot) {
        eng::Log::warning("camera start settings: no cameraPivot; the opening move ends at once");
        // Calling an empty std::function throws, hence the test.
        if (done) {
            done();
        }
        return;
    }
    eng::Tweens::LocalRotate(*cameraPivot->transform(), avatarAngles(), time).OnComplete(std::move(done));
}

void ThirdPersonCameraControllerStartSettings::SetStartPos() {
    if (cameraPivot) {
        // The start rotation is an offset from the avatar's angles: with the avatar at yaw 90 and
        // an offset of 45 the pivot starts at 135 and the move brings it back to 90.
        cameraPivot->transform()->setLocalEulerAngles(avatarAngles() + cameraStartRotation);
    }
    if (cameraMain) {
        cameraMain->transform()->setLocalPosition(cameraStartPos);
        cameraMain->transform()->setLocalRotation(eng::Quaternion::identity());
    }
}

bool eng::FieldTraits<ThirdPersonCameraControllerStartSettings>::parse(
    const FieldInput& in, ThirdPersonCameraControllerStartSettings& out, const RefResolver& resolver,
    std::string& error) {
    // Filled apart from out, so a failed read leaves out as it was. The references are read only
    // once the plain members have been accepted.
    ThirdPersonCameraControllerStartSettings value;
    if (!RecordText::read(in, "camera start settings",
                          {RecordText::member("time", in, resolver, value.time),
                           RecordText::member("cameraStartRotation", in, resolver, value.cameraStartRotation),
                           RecordText::member("cameraEndRotation", in, resolver, value.cameraEndRotation),
                           RecordText::member("cameraStartPos", in, resolver, value.cameraStartPos),
                           RecordText::member("cameraEndPos", in, resolver, value.cameraEndPos)},
                          error) ||
        !RecordText::readRefs(in, "camera start settings",
                              {RecordText::ref("cameraPivot", resolver, value.cameraPivot),
                               RecordText::ref("cameraMain", resolver, value.cameraMain)},
                              error)) {
        return false;
    }
    out = std::move(value);
    return true;
}

std::string eng::FieldTraits<ThirdPersonCameraControllerStartSettings>::format(
    const ThirdPersonCameraControllerStartSettings& value) {
    return RecordText::write("time", value.time) + " " +
           RecordText::write("cameraStartRotation", value.cameraStartRotation) + " " +
           RecordText::write("cameraEndRotation", value.cameraEndRotation) + " " +
           RecordText::write("cameraStartPos", value.cameraStartPos) + " " +
           RecordText::write("cameraEndPos", value.cameraEndPos);
}
