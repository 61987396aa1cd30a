/*
 * Flies a creature along the nearest route for a random time and brings it back to its spawn
 * point. Enabling the component starts the flight: the agent, the animation driver and the brain
 * go off, the creature climbs, then visits the waypoints in a loop. StopFly, called by timer, only
 * redirects it home; Update notices the arrival and land() hands control back. The component
 * disables itself at the end, so each flight needs a new enable.
 */
#include "game/animals/AnimalFlying.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/animals/CreatureRandom.h"
#include "game/animals/AnimalAnimator.h"
#include "game/animals/NPCFlyAnimalController.h"

ENGINE_REGISTER_COMPONENT(AnimalFlying, eng::Component)

namespace {
// Compared with squared distances, so a point counts as reached within 1 unit.
constexpr float kReachSqr = 1;
constexpr const char* kFly = "Fly";
}  // namespace

void AnimalFlying::reflect(eng::Reflector& r) {
    r.field("RotationSpeed", &AnimalFlying::RotationSpeed)
        .method("FlyingEnd", &AnimalFlying::FlyingEnd)
        .method("StopFly", &AnimalFlying::StopFly);
}

void AnimalFlying::Awake() {
    tform = transform();
    _flyAnimalController = GetComponent<NPCFlyAnimalController>();
    anim = GetComponent<eng::Animator>();
    if (!anim) {
        anim = gameObject()->GetComponentInChildren<eng::Animator>(true);
    }
}

void AnimalFlying::OnEnable() {
    GetPath();
    // Entry 0 is the route object itself, as the search includes its own transform. Fewer than two
    // entries therefore means no waypoints, and this is also why p starts at 1.
    if (path.size() < 2) {
        // Without a route there is nowhere to fly: stay on the ground and let the brain decide again.
        if (!warnedNoRoute_) {
            warnedNoRoute_ = true;
            eng::Log::warning(gameObject()->path() +
                              ": no flight route (an object tagged \"Path\" with "
                              "waypoints below it); the creature stays on the ground");
        }
        FinalyStop();
        return;
    }
    groundParts(false);
    if (_flyAnimalController) {
        _flyAnimalController->setEnabled(false);
    }
    currentPosition = tform->position();
    targetPosition = currentPosition + eng::Vector3::up() * kClimbHeight;
    setFlyParameter(true);
    p = 1;
    flying = true;
    start = true;
    landing = false;
    flyingTime = 0;
    landingTime_ = 0;
    // Invoke finds the method by its name, so the string must match the one registered in reflect.
    Invoke("StopFly", creatureRandom().nextFloat(kMinFlight, kMaxFlight));
}

void AnimalFlying::OnDisable() {
    CancelInvoke("StopFly");
}

void AnimalFlying::Update() {
    const float dt = eng::Time::deltaTime();
    currentPosition = tform->position();

    const eng::Vector3 heading = targetPosition - currentPosition;
    // A heading of almost no length gives no direction to look in.
    if (heading.sqrMagnitude() > 1e-8f) {
        tform->setRotation(eng::Quaternion::lerp(tform->rotation(), eng::Quaternion::lookRotation(heading),
                                                 dt * RotationSpeed));
    }

    if (flying) {
        flyingTime += dt;
        const float speed = _flyAnimalController ? _flyAnimalController->FlySpeed : 0;
        // Moves along the nose, not straight at the target, which makes the creature fly in
        // curves. At a speed of 5 and a frame of 0.02 seconds the step is 0.1 units.
        tform->setPosition(
            eng::Vector3::lerp(currentPosition, currentPosition + tform->forward(), dt * speed));
    }

    if (flyingTime < kClimbSeconds) {
        // The target rises along with the creature, so the climb is ended by time and not by
        // reaching a height.
        targetPosition = currentPosition + eng::Vector3::up() * kClimbHeight;
    } else if (start) {
        start = false;
        headFor(p);
    }

    if (landing) {
        landingTime_ += dt;
        if (landingTime_ >= kLandingDeadline) {
            // Circling its home without touching down: put it there rather than leave the brain off.
            if (_flyAnimalController) {
                tform->setPosition(_flyAnimalController->SpawnPoint);
            }
            land();
            return;
        }
    }

    if ((targetPosition - currentPosition).sqrMagnitude() <= kReachSqr) {
        if (landing) {
            land();
        } else if (flying) {
            ++p;
            if (p >= static_cast<int>(path.size())) {
                // Wraps to 1 to leave out the route object: four entries are visited as 1, 2, 3,
                // 1.
                p = 1;
            }
            headFor(p);
        }
    }
}

void AnimalFlying::GetPath() {
    path.clear();
    const eng::Vector3 here = transform()->position();
    eng::GameObject* nearest = nullptr;
    float best = 0;
    for (eng::GameObject* route : eng::GameObject::FindGameObjectsWithTag("Path")) {
        const float d = (route->transform()->position() - here).sqrMagnitude();
        if (!nearest || d < best) {
            nearest = route;
            best = d;
        }
    }
    if (!nearest) {
        return;
    }
    for (eng::Transform* waypoint : nearest->GetComponentsInChildren<eng::Transform>()) {
        path.emplace_back(waypoint);
    }
}

// Lands nothing by itself. It sets the course for home and restarts the landing deadline.
void AnimalFlying::StopFly() {
    p = 1;
    currentPosition = tform->position();
    if (_flyAnimalController) {
        targetPosition = _flyAnimalController->SpawnPoint;
    }
    landing = true;
    landingTime_ = 0;
}

void AnimalFlying::FinalyStop() {
    CancelInvoke("StopFly");
    // The agent comes back before the brain, so that the SetIdle call below finds it switched on.
    groundParts(true);
    if (_flyAnimalController) {
        _flyAnimalController->setEnabled(true);
        _flyAnimalController->SetIdle();
    }
    setEnabled(false);
}

// Ends a flight without waking the brain or asking it to idle, which is what sets it apart from
// FinalyStop.
void AnimalFlying::Abort() {
    CancelInvoke("StopFly");
    setFlyParameter(false);
    flying = false;
    landing = false;
    start = false;
    // The brain is left as it is: it was switched off for the flight and is dying now.
    groundParts(true);
    setEnabled(false);
}

void AnimalFlying::land() {
    setFlyParameter(false);
    flying = false;
    FinalyStop();
    landing = false;
}

void AnimalFlying::headFor(int index) {
    if (index < 0 || index >= static_cast<int>(path.size()) || !path[static_cast<std::size_t>(index)]) {
        // A waypoint that vanished mid-flight: go home instead.
        StopFly();
        return;
    }
    targetPosition = path[static_cast<std::size_t>(index)]->position();
}

// The agent and the animation driver change together: in the air the agent would tie the creature
// to the mesh.
void AnimalFlying::groundParts(bool on) {
    if (auto* agent = GetComponent<eng::NavMeshAgent>()) {
        agent->setEnabled(on);
    }
    if (auto* driver = GetComponent<AnimalAnimator>()) {
        driver->setEnabled(on);
    }
}

void AnimalFlying::setFlyParameter(bool on) {
    if (eng::Animator* a = anim.get()) {
        a->SetBool(kFly, on);
    }
}
