#include "game/player/ShootControllerCharacter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/player/ThirdPersonCharacter.h"

ENGINE_REGISTER_COMPONENT(ShootControllerCharacter, eng::Component)

void ShootControllerCharacter::reflect(eng::Reflector& r) {
    r.field("thirdPersonCharacter", &ShootControllerCharacter::thirdPersonCharacter);
    r.method("OnDiveRollEnd", &ShootControllerCharacter::OnDiveRollEnd)
        .method("MoveEnd", &ShootControllerCharacter::MoveEnd);
}

void ShootControllerCharacter::Awake() {
    motor();
}

ThirdPersonCharacter* ShootControllerCharacter::motor() {
    if (!thirdPersonCharacter) {
        for (eng::Transform* t = transform(); t; t = t->parent()) {
            if (ThirdPersonCharacter* found = t->gameObject()->GetComponent<ThirdPersonCharacter>()) {
                thirdPersonCharacter = eng::Ref<ThirdPersonCharacter>(found);
                break;
            }
        }
    }
    return thirdPersonCharacter.get();
}

void ShootControllerCharacter::OnAnimatorMove() {
    if (ThirdPersonCharacter* character = motor()) {
        character->OnAnimatorMove();
    }
}

void ShootControllerCharacter::OnDiveRollEnd() {
    if (ThirdPersonCharacter* character = motor()) {
        character->isDiveRoll = false;
    }
}

void ShootControllerCharacter::MoveEnd() {
    if (ThirdPersonCharacter* character = motor()) {
        character->MoveEnd();
    }
}
