#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"

namespace eng {
class Transform;
}

// A decorative fish: an endless 40 s circle of radius 60 with a swinging head and tail.
class FishForce : public eng::Component {
    ENGINE_COMPONENT(FishForce)
public:
    static void reflect(eng::Reflector& r);

    static constexpr float kRadius = 60;
    static constexpr float kLapSeconds = 40;

    eng::Ref<eng::Transform> Head;
    eng::Ref<eng::Transform> Tail;
    float HeadAngle = 20;
    float TailAngle = 40;
    std::vector<eng::Vector3> path;

    void Start() override;

private:
    eng::Routine Swim();
};
