/*
 * Sets the menu window up as soon as the root wakes and holds the scene's context back until
 * EventUILoaded arrives.
 */
#include "game/core/SceneMenu.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/di/SceneContext.h"
#include "game/core/Events.h"
#include "game/core/PanelMenu.h"
#include "game/core/WorldEvents.h"

ENGINE_REGISTER_COMPONENT(SceneMenu, eng::Component)

namespace {
[[maybe_unused]] const bool resetRegistered =
    (eng::Engine::addResetHook([] { SceneMenu::instance = nullptr; }), true);
}

void SceneMenu::reflect(eng::Reflector& r) {
    r.field("panelMenu", &SceneMenu::panelMenu).field("Context", &SceneMenu::Context);
}

void SceneMenu::Awake() {
    instance = this;
    if (panelMenu) {
        panelMenu->Init();
    } else {
        eng::Log::warning("menu root: no menu window is set, so the menu cannot show");
    }
    // Registered after the window's Init, which keeps this listener behind any the window adds
    // there.
    Events::instance().AddListener(this, &SceneMenu::OnUILoaded);
}

void SceneMenu::OnDestroy() {
    Events::instance().RemoveListener(this, &SceneMenu::OnUILoaded);
    if (instance == this) {
        instance = nullptr;
    }
}

void SceneMenu::OnUILoaded(EventUILoaded&) {
    // The event may be raised again; hasRun keeps the context from running a second time.
    if (Context && !Context->hasRun()) {
        Context->Run();
    }
}
