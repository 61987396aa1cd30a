#include "game/core/SceneNews.h"

#include "engine/core/Engine.h"
#include "game/core/Events.h"
#include "game/core/WorldEvents.h"

ENGINE_REGISTER_COMPONENT(SceneNews, eng::Component)

namespace {
[[maybe_unused]] const bool resetRegistered =
    (eng::Engine::addResetHook([] { SceneNews::instance = nullptr; }), true);
}

void SceneNews::reflect(eng::Reflector&) {}

void SceneNews::Awake() {
    instance = this;
}

void SceneNews::OnEnable() {
    Events::instance().AddListener(this, &SceneNews::OnUILoaded);
}

void SceneNews::OnDisable() {
    Events::instance().RemoveListener(this, &SceneNews::OnUILoaded);
}

void SceneNews::OnDestroy() {
    if (instance == this) {
        instance = nullptr;
    }
}

// The news window is prepared here once it exists.
void SceneNews::OnUILoaded(EventUILoaded&) {}
