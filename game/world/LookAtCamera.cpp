#include "game/world/LookAtCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"

ENGINE_REGISTER_COMPONENT(LookAtCamera, eng::Component)

void LookAtCamera::reflect(eng::Reflector& r) {
    r.field("FollowY", &LookAtCamera::FollowY)
        .field("_modeDistance", &LookAtCamera::_modeDistance)
        .field("_isVisible", &LookAtCamera::_isVisible);
}

void LookAtCamera::Start() {
    if (eng::Camera* camera = eng::Camera::main()) {
        _cameraTransform = eng::Ref<eng::Transform>(camera->transform());
    }
}

void LookAtCamera::FixedUpdate() {
    const eng::Transform* camera = _cameraTransform.get();
    if (!camera) {
        return;
    }
    eng::Transform* own = transform();
    const eng::Vector3 view = camera->forward();
    if (FollowY) {
        // The camera's up keeps a fully facing sign upright on screen.
        own->setRotation(eng::Quaternion::lookRotation(view, camera->up()));
        return;
    }
    // The camera's heading at the object's own tilt. Taking the camera's x and z as they are would
    // pull the tilt toward the camera's a little every step.
    const eng::Vector3 flat(view.x, 0, view.z);
    const float length = flat.magnitude();
    if (length < 1e-6f) {
        return;  // looking straight up or down: no heading to follow
    }
    const float tilt = own->forward().y;
    const float across = std::sqrt(std::max(0.0f, 1 - tilt * tilt));
    own->setRotation(eng::Quaternion::lookRotation(flat * (across / length) + eng::Vector3(0, tilt, 0)));
}
