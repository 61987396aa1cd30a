#pragma once

#include "engine/core/Component.h"

// Per-layer draw-distance factors of the main camera, with an underwater and a default preset.
class CameraClipLayer : public eng::Component {
    ENGINE_COMPONENT(CameraClipLayer)
public:
    static void reflect(eng::Reflector& r);

    void UnderwaterClipLayer();
    void DefaultClipLayer();
};
