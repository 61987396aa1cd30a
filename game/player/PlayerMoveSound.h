#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

// The avatar's movement sounds: footsteps, swimming strokes, jump and landing. The step and stroke
// loops arrive with the player's sounds; until then each operation keeps the state it would have
// switched on the scene's component, and does nothing without one.
class PlayerMoveSound : public eng::Component {
    ENGINE_COMPONENT(PlayerMoveSound)
public:
    // The component in the loaded scenes; null when none.
    static PlayerMoveSound* instance();

    // True: the avatar has just landed; false: it jumps.
    static void PlayIsGrounded(bool grounded);
    static void SetIsMove(bool moving);
    static void SetIsWalk(bool walking);
    // The surface and the under-water stroke loops.
    static void SetOnWaterSwim(bool swimming);
    static void SetInWaterSwim(bool swimming);

    bool isMove = false;
    bool isWalk = true;
    bool _isSwim = false;
    bool _isUnderwater = false;
    // The one-shot sounds played, in order ("land", "jump").
    std::vector<std::string> played;
};
