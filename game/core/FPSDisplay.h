#pragma once

#include "game/core/DrawOnGUI.h"

namespace MSystem::DrawGUI {

// Shows the smoothed frame rate in the overlay label.
class FPSDisplay : public DrawOnGUI {
    ENGINE_COMPONENT(FPSDisplay)
public:
    // Smoothed frame time in seconds; each frame counts one tenth.
    float deltaTime = 0;

    void Update() override;
    void OnGUI() override;
};

}  // namespace MSystem::DrawGUI
