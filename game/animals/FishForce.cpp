#include "game/animals/FishForce.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/fx/Tweens.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "game/animals/CreatureRandom.h"

ENGINE_REGISTER_COMPONENT(FishForce, eng::Component)

namespace {

// The heading looks this far along the lap, so the body turns ahead of the bend.
constexpr float kLookAhead = 0.01f;
constexpr float kSwingSeconds = 1;

void swing(const eng::Ref<eng::Transform>& part, float angle) {
    if (part) {
        eng::Tweens::LocalRotate(*part, {0, -angle, 0}, kSwingSeconds)
            .SetEase(eng::Ease::InOutSine)
            .SetLoops(-1, eng::LoopType::Yoyo);
    }
}

}  // namespace

void FishForce::reflect(eng::Reflector& r) {
    r.field("Head", &FishForce::Head)
        .field("Tail", &FishForce::Tail)
        .field("HeadAngle", &FishForce::HeadAngle)
        .field("TailAngle", &FishForce::TailAngle);
}

void FishForce::Start() {
    const eng::Vector3 centre = transform()->position();
    path.clear();
    // Four quarter turns, the fifth point closing the circle on the first.
    for (int i = 0; i <= 4; ++i) {
        const float a = static_cast<float>(i) * eng::Mathf::PI / 2;
        path.push_back({centre.x + kRadius * std::cos(a), centre.y, centre.z + kRadius * std::sin(a)});
    }
    transform()->setPosition(path.front());
    if (Head) {
        Head->setLocalRotation(eng::Quaternion::euler(0, HeadAngle, 0));
    }
    if (Tail) {
        Tail->setLocalRotation(eng::Quaternion::euler(0, TailAngle, 0));
    }
    StartCoroutine(Swim());
}

eng::Routine FishForce::Swim() {
    // Fish of one shoal start apart, so they do not swing in step.
    co_await eng::WaitForSeconds(creatureRandom().nextFloat(0.0f, 2.0f));
    swing(Head, HeadAngle);
    swing(Tail, TailAngle);
    eng::Tweens::Path(*transform(), path, kLapSeconds, {eng::PathOrient::AlongPath, kLookAhead})
        .SetEase(eng::Ease::Linear)
        .SetLoops(-1, eng::LoopType::Incremental);
}
