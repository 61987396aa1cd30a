#pragma once

#include <string>

#include "engine/core/Component.h"

namespace eng {
class Collider;
}

// A trigger zone that saves the game and takes the player to another region. Its object needs a
// trigger collider; the player's colliders sit on children of its body, so the body's tag decides.
class Gate : public eng::Component {
    ENGINE_COMPONENT(Gate)
public:
    static void reflect(eng::Reflector& r);

    // The region scene to go to, without the world type's suffix; empty: the gate is closed.
    std::string NextScene;

    void OnTriggerEnter(eng::Collider* other) override;

private:
    static bool isPlayer(const eng::Collider* other);
};
