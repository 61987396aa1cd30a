#include "game/core/FPSDisplay.h"

#include <cmath>
#include <string>

#include "engine/core/Time.h"

namespace MSystem::DrawGUI {

ENGINE_REGISTER_COMPONENT_NAMED(FPSDisplay, DrawOnGUI, "FPSDisplay")

void FPSDisplay::Update() {
    const float delta = eng::Time::deltaTime();
    // A paused frame (delta 0) leaves the average, so the shown value freezes.
    if (delta > 0) {
        deltaTime += (delta - deltaTime) * 0.1f;
    }
}

void FPSDisplay::OnGUI() {
    // No frame has been timed yet: nothing to show rather than an infinite rate.
    if (deltaTime <= 0) {
        return;
    }
    DrowOnGUI(std::to_string(std::lround(1.0f / deltaTime)));
}

}  // namespace MSystem::DrawGUI
