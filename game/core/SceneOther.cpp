/*
 * Publishes the root of the shared panels and initialises four of them in a fixed order. A panel
 * that is not set costs a warning and the rest still come up. On the way out it ends the hidden
 * message and rate-us panels by hand before withdrawing its own pointer.
 */
#include "game/core/SceneOther.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/PanelBigSystemMsg.h"
#include "game/core/PanelWaitLoading.h"
#include "game/devtools/PanelAdmin.h"
#include "game/economy/DailyRewardManager.h"
#include "game/services/PanelRateUs.h"
#include "game/services/PanelShare.h"

ENGINE_REGISTER_COMPONENT(SceneOther, eng::Component)

namespace {
// The pointer is static and would otherwise keep its value across an engine reset.
[[maybe_unused]] const bool resetRegistered =
    (eng::Engine::addResetHook([] { SceneOther::instance = nullptr; }), true);
}

void SceneOther::reflect(eng::Reflector& r) {
    r.field("panelWaitLoading", &SceneOther::panelWaitLoading)
        .field("panelBigSystemMsg", &SceneOther::panelBigSystemMsg)
        .field("panelRateUs", &SceneOther::panelRateUs)
        .field("panelShare", &SceneOther::panelShare)
        .field("dailyRewardManager", &SceneOther::dailyRewardManager)
        .field("panelAdmin", &SceneOther::panelAdmin);
}

void SceneOther::Awake() {
    instance = this;
    // The share window and the developer panel are bound in reflect but get no Init and no warning
    // here.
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
    if (panelRateUs) {
        panelRateUs->Init();
    } else {
        eng::Log::warning("shared panels root: no rate-us panel is set");
    }
    if (dailyRewardManager) {
        dailyRewardManager->Init();
    } else {
        eng::Log::warning("shared panels root: no daily reward is set");
    }
}

void SceneOther::OnDestroy() {
    // A message panel that stayed hidden never woke, so the engine does not end it: the listener this
    // root's Init gave it would outlive the scene.
    if (panelBigSystemMsg && !panelBigSystemMsg->gameObject()->activeInHierarchy()) {
        panelBigSystemMsg->OnDestroy();
    }
    // Likewise the rate-us dialog, which listens from its Init on.
    if (panelRateUs && !panelRateUs->gameObject()->activeInHierarchy()) {
        panelRateUs->OnDestroy();
    }
    if (instance == this) {
        instance = nullptr;
    }
}
