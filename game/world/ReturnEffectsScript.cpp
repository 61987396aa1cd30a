/*
 * Looks up the object's own particle system on Awake and polls it every frame; an object that has
 * none never deactivates itself here.
 */
#include "game/world/ReturnEffectsScript.h"

#include "engine/core/GameObject.h"
#include "engine/fx/ParticleSystem.h"

ENGINE_REGISTER_COMPONENT(ReturnEffectsScript, eng::Component)

void ReturnEffectsScript::reflect(eng::Reflector& r) {
    r.field("P", &ReturnEffectsScript::P);
}

void ReturnEffectsScript::Awake() {
    P = GetComponent<eng::ParticleSystem>();
}

void ReturnEffectsScript::Update() {
    if (P && P->isStopped()) {
        gameObject()->SetActive(false);
    }
}
