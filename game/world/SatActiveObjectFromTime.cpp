/*
 * Runs one coroutine between OnEnable and OnDisable that flips isActive, applies it to the target
 * and waits for the matching duration.
 */
#include "game/world/SatActiveObjectFromTime.h"

#include "engine/core/GameObject.h"

ENGINE_REGISTER_COMPONENT(SatActiveObjectFromTime, eng::Component)

void SatActiveObjectFromTime::reflect(eng::Reflector& r) {
    r.field("TIME_ENABLE", &SatActiveObjectFromTime::TIME_ENABLE)
        .field("TIME_DISABLE", &SatActiveObjectFromTime::TIME_DISABLE)
        .field("target", &SatActiveObjectFromTime::target)
        .field("isActive", &SatActiveObjectFromTime::isActive);
}

void SatActiveObjectFromTime::OnEnable() {
    if (eng::GameObject* shown = target.get()) {
        shown->SetActive(false);
    }
    // blink() flips the flag before using it, so starting from false makes the first phase the
    // shown one.
    isActive = false;
    blinking_ = StartCoroutine(blink());
}

void SatActiveObjectFromTime::OnDisable() {
    StopCoroutine(blinking_);
}

eng::Routine SatActiveObjectFromTime::blink() {
    for (;;) {
        isActive = !isActive;
        if (eng::GameObject* shown = target.get()) {
            shown->SetActive(isActive);
        }
        // Read anew on each pass, so a changed duration counts from the next phase on.
        time = isActive ? TIME_ENABLE : TIME_DISABLE;
        co_await eng::WaitForSecondsRealtime{time};
    }
}
