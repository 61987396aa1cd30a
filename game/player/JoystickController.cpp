#include "game/player/JoystickController.h"

ENGINE_REGISTER_COMPONENT(JoystickController, eng::Component)

void JoystickController::reflect(eng::Reflector&) {}

void JoystickController::SetBuildOff() {
    isBuild = false;
}
