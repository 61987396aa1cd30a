#include "game/player/UserControlPerson.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/core/SceneSingleton.h"
#include "game/player/ThirdPersonCharacter.h"
#include "game/world/SceneIsland.h"

ENGINE_REGISTER_COMPONENT(UserControlPerson, eng::Component)

UserControlPerson* UserControlPerson::instance() {
    return SceneSingleton<UserControlPerson>::find();
}

void UserControlPerson::Init(SceneIsland* island) {
    if (!island) {
        return;
    }
    island->player = eng::Ref<eng::GameObject>(gameObject());
    island->thirdPersonCharacter =
        eng::Ref<ThirdPersonCharacter>(gameObject()->GetComponent<ThirdPersonCharacter>());
    if (const eng::GameObject* ground = island->groundPlane.get()) {
        fallLimit = ground->transform()->position().y - 100;
    }
}

void UserControlPerson::SetPosition(eng::Vector3 position, eng::Quaternion rotation) {
    transform()->setPosition(position);
    transform()->setRotation(rotation);
}

eng::Vector3 UserControlPerson::position() const {
    return transform()->position();
}

eng::Quaternion UserControlPerson::rotation() const {
    return transform()->rotation();
}

void UserControlPerson::SetCamera(bool value) {
    isFirst = value;
}
void UserControlPerson::RunClick() {}
void UserControlPerson::JumpClick() {}
void UserControlPerson::DiveRollClick() {}
