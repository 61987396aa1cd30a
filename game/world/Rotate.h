#pragma once

#include "engine/core/Component.h"
#include "engine/fx/TimeKind.h"
#include "engine/math/Vector3.h"

// A spinner: turns its object about the vertical axis at 100 degrees a second of game time, or of real
// time for a model shown in a menu that pauses the game (the shop's pet previews).
class Rotate : public eng::Component {
    ENGINE_COMPONENT(Rotate)
public:
    static void reflect(eng::Reflector& r);

    static constexpr float kDegreesPerSecond = 100;

    // Euler angles in degrees, taken from the object at start.
    eng::Vector3 angle;
    eng::TimeKind time = eng::TimeKind::Game;

    void Start() override;
    void Update() override;
};
