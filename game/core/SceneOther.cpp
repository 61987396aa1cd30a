#include "game/core/SceneOther.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/PanelBigSystemMsg.h"
#include "game/core/PanelWaitLoading.h"
#include "game/services/PanelShare.h"

ENGINE_REGISTER_COMPONENT(SceneOther, eng::Component)

namespace {
[[maybe_unused]] const bool resetRegistered =
    (eng::Engine::addResetHook([] { SceneOther::instance = nullptr; }), true);
}

void SceneOther::reflect(eng::Reflector& r) {
    r.field("panelWaitLoading", &SceneOther::panelWaitLoading)
        .field("panelBigSystemMsg", &SceneOther::panelBigSystemMsg)
        .field("panelShare", &SceneOther::panelShare);
}

void SceneOther::Awake() {
    instance = this;
    if (panelWaitLoading) {
        panelWaitLoading->Init();
    } else {
        eng::Log::warning("shared panels root: no wait panel is set");
    }
    if (panelBigSystemMsg) {
        panelBigSystemMsg->Init();
    } else {
        eng::Log::warning("shared panels root: no message panel is set");
    }
}

void SceneOther::OnDestroy() {
    if (instance == this) {
        instance = nullptr;
    }
}
