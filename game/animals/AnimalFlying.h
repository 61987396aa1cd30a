#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

namespace eng {
class Animator;
class Transform;
}  // namespace eng

class NPCFlyAnimalController;

// Flies a wild flying creature without the navigation mesh: enabling it is the take-off; it climbs,
// follows the nearest flight route, turns for home after 40 to 80 s, lands and hands back to the brain.
class AnimalFlying : public eng::Component {
    ENGINE_COMPONENT(AnimalFlying)
public:
    static void reflect(eng::Reflector& r);

    static constexpr float kClimbSeconds = 3;
    static constexpr float kClimbHeight = 20;
    static constexpr float kMinFlight = 40;
    static constexpr float kMaxFlight = 80;
    // A flyer that has not landed this long after turning for home is put down there.
    static constexpr float kLandingDeadline = 30;

    float RotationSpeed = 1;
    std::vector<eng::Ref<eng::Transform>> path;
    int p = 1;
    eng::Vector3 currentPosition;
    eng::Vector3 targetPosition;
    bool landing = false;
    bool flying = false;
    bool start = false;
    float flyingTime = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void GetPath();
    void StopFly();
    void FinalyStop();
    void FlyingEnd() {}
    // Ends a flight at once where the creature is (it was killed in the air).
    void Abort();

private:
    void land();
    void headFor(int index);
    // The navigation agent and the animation driver: off in the air, on again on the ground.
    void groundParts(bool on);
    void setFlyParameter(bool on);

    bool warnedNoRoute_ = false;
    eng::Ref<NPCFlyAnimalController> _flyAnimalController;
    eng::Ref<eng::Transform> tform;
    eng::Ref<eng::Animator> anim;
    float landingTime_ = 0;
};
