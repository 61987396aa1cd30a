#pragma once

#include <string>

#include "engine/core/Component.h"

namespace eng {
class Transform;
}

// A pooled arrow in flight: launched from the bow along the camera's view, it moves each physics step
// and sweeps a thin ball ahead of itself; the first thing it meets other than the player takes the
// shot (creatures only are hurt) and the arrow goes back to the pool. It flies at most LIVE_TIME.
class Bullet : public eng::Component {
    ENGINE_COMPONENT(Bullet)
public:
    static void reflect(eng::Reflector& r);

    static constexpr float LIVE_TIME = 5;

    // The arrow item that was shot.
    std::string itemName;
    float power = 0;
    float speed = 10;
    // Flight time so far.
    float timer = 0;
    bool isMove = false;

    // Places the arrow at the launch point, turned as the main camera looks, and sets it flying with
    // the shooting weapon's attack.
    void StartMove(eng::Transform* launch, const std::string& arrowName);
    // Back to the pool, parked and still.
    void Disable();

    void OnEnable() override;
    void FixedUpdate() override;
};
