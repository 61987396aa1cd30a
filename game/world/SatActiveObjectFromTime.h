#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace eng {
class GameObject;
}

// A blinker: shows its target for TIME_ENABLE seconds, hides it for TIME_DISABLE, and again, on real
// time. Disabling stops the blinking and leaves the target as it is.
class SatActiveObjectFromTime : public eng::Component {
    ENGINE_COMPONENT(SatActiveObjectFromTime)
public:
    static void reflect(eng::Reflector& r);

    float TIME_ENABLE = 1;
    float TIME_DISABLE = 5;
    eng::Ref<eng::GameObject> target;
    bool isActive = false;
    // The wait under way.
    float time = 0;

    void OnEnable() override;
    void OnDisable() override;

private:
    eng::Routine blink();
    eng::RoutineHandle blinking_;
};
