#include "game/world/SceneIsland.h"

#include "engine/core/Engine.h"
#include "game/core/AverageFPS.h"
#include "game/persistence/SaveManager.h"
#include "game/player/ThirdPersonCharacter.h"

ENGINE_REGISTER_COMPONENT(SceneIsland, eng::Component)

namespace {
[[maybe_unused]] const bool resetRegistered =
    (eng::Engine::addResetHook([] { SceneIsland::instance = nullptr; }), true);
}  // namespace

void SceneIsland::reflect(eng::Reflector& r) {
    r.field("Region", &SceneIsland::Region);
}

void SceneIsland::Awake() {
    instance = this;
}

void SceneIsland::SpawnPlayer() {}

SceneIsland::~SceneIsland() {
    if (instance == this) {
        instance = nullptr;
    }
}
