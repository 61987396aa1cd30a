#pragma once

#include <string>

#include "engine/core/Component.h"

// A trigger zone that saves the game and takes the player to another region.
class Gate : public eng::Component {
    ENGINE_COMPONENT(Gate)
public:
    static void reflect(eng::Reflector& r);

    // The region scene to go to, without the world type's suffix; empty: the gate is closed.
    std::string NextScene;

    // Something entered the zone: `other` is the collider (a component on the object that entered).
    // The physics layer's trigger hook hands its collider here.
    void OnColliderEnter(const eng::Component* other);
};
