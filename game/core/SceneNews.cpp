/*
 * Publishes the news root from Awake to OnDestroy, but listens for EventUILoaded only while
 * enabled, so a load announced while it is disabled leaves the window unprepared.
 */
#include "game/core/SceneNews.h"

#include "engine/core/Engine.h"
#include "game/core/Events.h"
#include "game/core/WorldEvents.h"
#include "game/services/PanelNews.h"

ENGINE_REGISTER_COMPONENT(SceneNews, eng::Component)

namespace {
[[maybe_unused]] const bool resetRegistered =
    (eng::Engine::addResetHook([] { SceneNews::instance = nullptr; }), true);
}

void SceneNews::reflect(eng::Reflector& r) {
    r.field("NewsPanel", &SceneNews::NewsPanel);
}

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
    // A newer root may have published itself already; its pointer must survive this one's end.
    if (instance == this) {
        instance = nullptr;
    }
}

void SceneNews::OnUILoaded(EventUILoaded&) {
    if (PanelNews* panel = NewsPanel.get()) {
        panel->Initialize();
        panel->UpdateNotLoockedIndicator();
    }
}
