#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class DailyRewardManager;
class PanelAdmin;
class PanelBigSystemMsg;
class PanelRateUs;
class PanelShare;
class PanelWaitLoading;

// The root of "UI_Other": the panels the menu and the game share. Publishes itself and initialises
// them. The share window is not initialised: its requests would pause play on the first and every
// fifth day for a post that no share service carries.
class SceneOther : public eng::Component {
    ENGINE_COMPONENT(SceneOther)
public:
    static void reflect(eng::Reflector& r);

    // The root of the loaded scene; null when none.
    static inline SceneOther* instance = nullptr;

    eng::Ref<PanelWaitLoading> panelWaitLoading;
    eng::Ref<PanelBigSystemMsg> panelBigSystemMsg;
    eng::Ref<PanelRateUs> panelRateUs;
    eng::Ref<PanelShare> panelShare;
    eng::Ref<DailyRewardManager> dailyRewardManager;
    // The developer panel; gone in a player's build.
    eng::Ref<PanelAdmin> panelAdmin;

    void Awake() override;
    void OnDestroy() override;
};
