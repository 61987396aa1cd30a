/*
 * Flies a pooled arrow from launch to hit or timeout. StartMove stores the item and its attack,
 * places and turns the object and activates it; FixedUpdate then moves it and sweeps ahead until
 * something is struck or its time is up. Both endings go through Disable, which stops the flight
 * and returns the object to the pool, so the next launch must set its state again.
 */
#include "game/player/Bullet.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/player/MyPlayer.h"
#include "game/world/PullObjects.h"

ENGINE_REGISTER_COMPONENT(Bullet, eng::Component)

namespace {

constexpr float kRadius = 0.1f;

}  // namespace

void Bullet::reflect(eng::Reflector& r) {
    r.field("speed", &Bullet::speed);
    r.method("Disable", &Bullet::Disable);
}

void Bullet::OnEnable() {
    // A reused arrow still holds the time of its last flight, so the count restarts on activation.
    timer = 0;
}

void Bullet::StartMove(eng::Transform* launch, const std::string& arrowName) {
    itemName = arrowName;
    isMove = true;
    // Read once at launch: changing weapons while the arrow flies does not alter this shot's
    // power.
    power = static_cast<float>(MyPlayer::instance().GetShootingWeaponStat(StatEnum::ATTACK));
    eng::Transform* t = transform();
    if (launch) {
        t->setPosition(launch->position());
    }
    // It flies where the player looks, from the bow.
    if (const eng::Camera* camera = eng::Camera::main()) {
        t->setRotation(camera->transform()->rotation());
    } else if (launch) {
        t->setRotation(launch->rotation());
    }
    gameObject()->SetActive(true);
}

void Bullet::Disable() {
    isMove = false;
    PullObjects::Return(gameObject(), false);
}

void Bullet::FixedUpdate() {
    if (!isMove) {
        return;
    }
    const float dt = eng::Time::fixedDeltaTime();
    timer += dt;
    if (timer >= LIVE_TIME) {
        Disable();
        return;
    }
    eng::Transform* t = transform();
    const eng::Vector3 forward = t->forward();
    // Moves first, then sweeps from the new position over twice the step. At speed 10 and a step
    // of 0.02 s it advances 0.2 and looks 0.4 ahead.
    t->setPosition(t->position() + forward * (dt * speed));
    // The player's own colliders are passed over, so an arrow leaving the bow inside the avatar still
    // meets what stands just beyond it.
    for (const eng::RaycastHit& hit :
         eng::Physics::SphereCastAll(t->position(), kRadius, forward, speed * dt * 2, eng::kAllLayers,
                                     eng::QueryTriggerInteraction::Ignore)) {
        eng::Transform* struck = hit.transform();
        if (!struck || struck->gameObject()->CompareTag("Player")) {
            continue;
        }
        eng::Log::info("popali: " + struck->gameObject()->name());
        // The fraction is dropped, so a power of 12.7 strikes as 12.
        MyPlayer::instance().Attack(struck, static_cast<float>(static_cast<int>(power)), itemName, "");
        Disable();
        // Leaving the loop here keeps one arrow to one struck target, even when the sweep returned
        // several.
        return;
    }
}
