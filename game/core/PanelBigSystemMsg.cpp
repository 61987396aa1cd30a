/*
 * Shows a text window when EventBigSystemMsg is raised. It listens from Init to OnDestroy, not
 * from enable to disable, because the window hides by deactivating its own object and must still
 * hear the next message while hidden.
 */
#include "game/core/PanelBigSystemMsg.h"

#include "engine/ui/Text.h"
#include "game/core/Events.h"
#include "game/core/WorldEvents.h"

ENGINE_REGISTER_COMPONENT(PanelBigSystemMsg, eng::Component)

void PanelBigSystemMsg::reflect(eng::Reflector& r) {
    r.field("textMsg", &PanelBigSystemMsg::textMsg)
        .method("Init", &PanelBigSystemMsg::Init)
        .method("Hide", &PanelBigSystemMsg::Hide);
}

void PanelBigSystemMsg::Init() {
    Events::instance().AddListener(this, &PanelBigSystemMsg::OnBigSystemMsg);
}

void PanelBigSystemMsg::Hide() {
    gameObject()->SetActive(false);
}

void PanelBigSystemMsg::OnDestroy() {
    Events::instance().RemoveListener(this, &PanelBigSystemMsg::OnBigSystemMsg);
}

void PanelBigSystemMsg::OnBigSystemMsg(EventBigSystemMsg& e) {
    if (textMsg) {
        textMsg->setText(e.msg);
    }
    gameObject()->SetActive(true);
}
