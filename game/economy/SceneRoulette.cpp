/*
 * Publishes the roulette scene's root through a static pointer from Awake until its destruction or
 * an engine reset.
 */
#include "game/economy/SceneRoulette.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "game/economy/PanelRoulette.h"

ENGINE_REGISTER_COMPONENT(SceneRoulette, eng::Component)

namespace {
[[maybe_unused]] const bool resetRegistered =
    (eng::Engine::addResetHook([] { SceneRoulette::instance = nullptr; }), true);
}

void SceneRoulette::reflect(eng::Reflector& r) {
    r.field("panelRoulette", &SceneRoulette::panelRoulette);
}

void SceneRoulette::Awake() {
    instance = this;
    if (!panelRoulette) {
        eng::Log::warning("roulette root: no roulette window is set");
    }
}

void SceneRoulette::OnDestroy() {
    // Compared first, so that an old root destroyed after a new one has awoken does not wipe the
    // new pointer.
    if (instance == this) {
        instance = nullptr;
    }
}
