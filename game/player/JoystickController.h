#pragma once

#include "engine/core/Component.h"

// The HUD's control buttons and the build-mode switch.
class JoystickController : public eng::Component {
    ENGINE_COMPONENT(JoystickController)
public:
    static void reflect(eng::Reflector& r);

    bool isBuild = false;

    // Leaves build mode when it is on.
    void SetBuildOff();
};
