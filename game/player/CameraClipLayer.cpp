#include "game/player/CameraClipLayer.h"

ENGINE_REGISTER_COMPONENT(CameraClipLayer, eng::Component)

void CameraClipLayer::reflect(eng::Reflector&) {}

void CameraClipLayer::UnderwaterClipLayer() {}
void CameraClipLayer::DefaultClipLayer() {}
