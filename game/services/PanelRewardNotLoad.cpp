/*
 * Opens the panel when EventVideoNotLoad is raised: Init adds the listener, whose handler calls
 * Show, and OnDestroy removes it.
 */
#include "game/services/PanelRewardNotLoad.h"

#include "engine/core/GameObject.h"
#include "game/core/Events.h"
#include "game/services/ServiceEventRecords.h"

ENGINE_REGISTER_COMPONENT(PanelRewardNotLoad, eng::Component)

void PanelRewardNotLoad::reflect(eng::Reflector& r) {
    r.method("Init", &PanelRewardNotLoad::Init)
        .method("Show", &PanelRewardNotLoad::Show)
        .method("Hide", &PanelRewardNotLoad::Hide);
}

void PanelRewardNotLoad::Init() {
    Events::instance().AddListener(this, &PanelRewardNotLoad::OnVideoNotLoad);
}

void PanelRewardNotLoad::Show() {
    gameObject()->SetActive(true);
}

void PanelRewardNotLoad::Hide() {
    gameObject()->SetActive(false);
}

void PanelRewardNotLoad::OnDestroy() {
    // The listener is bound to this object, so it has to be removed with it; a later event could
    // otherwise reach a destroyed panel.
    Events::instance().RemoveListener(this, &PanelRewardNotLoad::OnVideoNotLoad);
}

void PanelRewardNotLoad::OnVideoNotLoad(EventVideoNotLoad&) {
    Show();
}
