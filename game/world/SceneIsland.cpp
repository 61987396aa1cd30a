#include "game/world/SceneIsland.h"

#include "engine/core/Engine.h"

ENGINE_REGISTER_COMPONENT(SceneIsland, eng::Component)

namespace {
[[maybe_unused]] const bool resetRegistered =
    (eng::Engine::addResetHook([] { SceneIsland::instance = nullptr; }), true);
}  // namespace

SceneIsland::~SceneIsland() {
    if (instance == this) {
        instance = nullptr;
    }
}
