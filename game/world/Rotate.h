#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

// A spinner: turns its object about the vertical axis at 100 degrees a second of game time.
class Rotate : public eng::Component {
    ENGINE_COMPONENT(Rotate)
public:
    static void reflect(eng::Reflector& r);

    static constexpr float kDegreesPerSecond = 100;

    // Euler angles in degrees, taken from the object at start.
    eng::Vector3 angle;

    void Start() override;
    void Update() override;
};
