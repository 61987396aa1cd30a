/*
 * Switches a fire's flame objects on or off and, while it burns, drives a point light's intensity
 * from a curve that repeats every second.
 */
#include "game/world/FireObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Light.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Building::FireObject, eng::Component, "FireObject")

namespace Veldrin::Building {

void FireObject::reflect(eng::Reflector& r) {
    r.field("fires", &FireObject::fires)
        .field("ac", &FireObject::ac)
        .field("point", &FireObject::point)
        .field("intensity", &FireObject::intensity)
        .field("timer", &FireObject::timer)
        .field("isEnable", &FireObject::isEnable)
        .method("SetFireActive", &FireObject::SetFireActive);
}

void FireObject::SetFireActive(bool flag) {
    isEnable = flag;
    showFires(flag);
}

void FireObject::Start() {
    // Only the unlit case is handled: a fire that starts lit keeps its flame objects as the scene
    // set them.
    if (!isEnable) {
        showFires(false);
    }
}

void FireObject::FixedUpdate() {
    if (!isEnable) {
        return;
    }
    timer += eng::Time::fixedDeltaTime();
    if (timer >= 1) {
        timer = 0;  // the flicker starts over rather than carrying the overshoot
    }
    if (point) {
        // The timer stays below 1 here. A curve value of 0.5 with intensity 2 gives the light 1.0.
        point->intensity = ac.evaluate(timer) * static_cast<float>(intensity);
    }
}

void FireObject::showFires(bool show) {
    for (const auto& fire : fires) {
        if (fire) {
            fire->SetActive(show);
        }
    }
}

}  // namespace Veldrin::Building
