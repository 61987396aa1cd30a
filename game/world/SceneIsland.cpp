#include "game/world/SceneIsland.h"

#include "engine/core/Engine.h"

ENGINE_REGISTER_COMPONENT(SceneIsland, eng::Component)

namespace {
[[maybe_unused]] const bool resetRegistered =
    (eng::Engine::addResetHook([] { SceneIsland::instance = nullptr; }), true);
}  // namespace

void SceneIsland::Awake() {
    instance = this;
}

SceneIsland::~SceneIsland() {
    if (instance == this) {
        instance = nullptr;
    }
}
