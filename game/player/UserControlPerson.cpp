#include "game/player/UserControlPerson.h"

#include "engine/core/Transform.h"
#include "game/core/SceneSingleton.h"

ENGINE_REGISTER_COMPONENT(UserControlPerson, eng::Component)

UserControlPerson* UserControlPerson::instance() {
    return SceneSingleton<UserControlPerson>::find();
}

eng::Vector3 UserControlPerson::position() const {
    return transform()->position();
}

eng::Quaternion UserControlPerson::rotation() const {
    return transform()->rotation();
}
