/*
 * Each physics step places the emitter at the player's x and z but at the fixed water height, then
 * starts or stops its rings by the player's height. The player is looked up by tag in Start;
 * without one, a step does nothing.
 */
#include "game/world/WaterCircle.h"

#include "engine/core/GameObject.h"
#include "engine/core/MathFields.h"
#include "engine/core/Transform.h"
#include "engine/fx/ParticleSystem.h"

ENGINE_REGISTER_COMPONENT(WaterCircle, eng::Component)

void WaterCircle::reflect(eng::Reflector& r) {
    r.field("player", &WaterCircle::player)
        .field("water", &WaterCircle::water)
        .field("ps", &WaterCircle::ps)
        .field("pos", &WaterCircle::pos);
}

void WaterCircle::Start() {
    player = eng::GameObject::FindWithTag("Player");
    tr = transform();
    if (!ps) {
        ps = GetComponent<eng::ParticleSystem>();
    }
}

void WaterCircle::FixedUpdate() {
    if (!player) {
        return;
    }
    pos = player->transform()->position();
    if (eng::Transform* self = tr.get()) {
        self->setPosition({pos.x, kWaterLevel, pos.z});
    }
    eng::ParticleSystem* rings = ps.get();
    if (!rings) {
        return;
    }
    // Play and Stop are called only on a change: at height 38 the rings run, at 40 they stop.
    if (pos.y <= kRingsBelow) {
        if (!rings->isPlaying()) {
            rings->Play();
        }
    } else if (rings->isPlaying()) {
        rings->Stop();
    }
}
