#pragma once

#include "engine/core/Component.h"

// The avatar's motor. Movement, swimming and animation arrive with the character; the flags the
// player model reads and the death pose are here.
class ThirdPersonCharacter : public eng::Component {
    ENGINE_COMPONENT(ThirdPersonCharacter)
public:
    // The motor in the loaded scenes; null when none.
    static ThirdPersonCharacter* instance();

    bool inWater = false;
    bool onWater = false;
    bool isGrounded = true;

    void SetDeathAnim(bool on) { isDeath = on; }
    bool isDeath = false;

    static void reflect(eng::Reflector& r);
};
