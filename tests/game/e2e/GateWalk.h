#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/CapsuleCollider.h"
#include "game/player/UserControlPerson.h"
#include "game/world/Gate.h"

namespace test {

// A region's gate and the avatar's body that walks into it (gate->OnTriggerEnter(avatar)); either is
// null, with a test failure saying which, when the loaded scenes lack it.
struct GateWalk {
    Gate* gate = nullptr;
    eng::Collider* avatar = nullptr;
};

inline GateWalk gateWalk(const std::string& gatePath) {
    GateWalk walk;
    eng::GameObject* gateObject = eng::GameObject::Find(gatePath);
    walk.gate = gateObject ? gateObject->GetComponent<Gate>() : nullptr;
    if (!walk.gate) {
        ADD_FAILURE() << "no gate at " << gatePath;
    }
    UserControlPerson* person = UserControlPerson::instance();
    walk.avatar = person ? person->gameObject()->GetComponentInChildren<eng::CapsuleCollider>() : nullptr;
    if (!walk.avatar) {
        ADD_FAILURE() << "no avatar with a capsule to walk into " << gatePath;
    }
    return walk;
}

}  // namespace test
