#pragma once

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

class SceneIsland;

// The avatar's controller. Input and riding arrive with the controls; its pose is what saves read.
class UserControlPerson : public eng::Component {
    ENGINE_COMPONENT(UserControlPerson)
public:
    // The controller in the loaded scenes; null when none.
    static UserControlPerson* instance();

    // The first-person view is on.
    bool isFirst = false;
    // The run toggle.
    bool isRunning = false;

    // First-person (true) or third-person view.
    void SetCamera(bool value);
    void RunClick();
    void JumpClick();
    void DiveRollClick();

    // Below this height the player has fallen off the world.
    float fallLimit = -100;

    // Hands the avatar to the region root: fills its player, motor and fall limit.
    void Init(SceneIsland* island);
    // Puts the avatar at a pose.
    void SetPosition(eng::Vector3 position, eng::Quaternion rotation);

    // The avatar's world pose.
    eng::Vector3 position() const;
    eng::Quaternion rotation() const;
};
