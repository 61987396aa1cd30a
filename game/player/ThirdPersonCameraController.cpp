#include "game/player/ThirdPersonCameraController.h"

ENGINE_REGISTER_COMPONENT(ThirdPersonCameraController, eng::Component)

void ThirdPersonCameraController::reflect(eng::Reflector&) {}

void ThirdPersonCameraController::SetCameraOffset(eng::Vector3) {}
void ThirdPersonCameraController::ResetCameraOffset() {}
void ThirdPersonCameraController::ResetRotationSpace() {}
void ThirdPersonCameraController::SetRotationSpace(eng::Transform*) {}
