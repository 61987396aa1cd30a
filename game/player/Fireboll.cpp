/*
 * Flies a projectile straight ahead until its time runs out or a sphere cast ahead of it hits
 * something, which it attacks and marks with an explosion. It ends by switching its object off,
 * not destroying it, and OnEnable restarts the timer for the next use.
 */
#include "game/player/Fireboll.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Physics.h"
#include "game/player/MyPlayer.h"

ENGINE_REGISTER_COMPONENT(Fireboll, eng::Component)

namespace {

constexpr float kRadius = 1;

}  // namespace

void Fireboll::reflect(eng::Reflector& r) {
    r.field("power", &Fireboll::power)
        .field("speed", &Fireboll::speed)
        .field("Explosion", &Fireboll::Explosion);
    r.method("Disable", &Fireboll::Disable);
}

void Fireboll::OnEnable() {
    timer = kLifetime;
}

void Fireboll::Disable() {
    gameObject()->SetActive(false);
}

void Fireboll::Update() {
    const float dt = eng::Time::deltaTime();
    timer -= dt;
    if (timer <= 0) {
        Disable();
        return;
    }
    eng::Transform* t = transform();
    const eng::Vector3 forward = t->forward();
    t->setPosition(t->position() + forward * (dt * speed));
    // The hit is used at once: its collider is only good for this frame.
    const std::optional<eng::RaycastHit> hit =
        eng::Physics::SphereCast(t->position(), kRadius, forward, dt * speed * 2);
    if (!hit) {
        return;
    }
    eng::Transform* struck = hit->transform();
    if (struck) {
        eng::Log::info("popali: " + struck->gameObject()->name());
        // The fraction of power is dropped: 12.7 attacks with 12.
        MyPlayer::instance().Attack(struck, static_cast<float>(static_cast<int>(power)), "", "");
    }
    if (eng::ParticleSystem* explosion = Explosion.get()) {
        explosion->transform()->setPosition(t->position() + forward * (dt * speed));
        explosion->gameObject()->SetActive(true);
        explosion->Play();
    }
    Disable();
}
