/*
 * Listens for system messages from Awake to OnDestroy, even while hidden, and shows each by
 * activating its own object and arming a timer that deactivates it.
 */
#include "game/core/PanelSystemMsg.h"

#include "engine/fx/Observables.h"
#include "engine/ui/Text.h"
#include "game/core/Events.h"
#include "game/core/WorldEvents.h"

ENGINE_REGISTER_COMPONENT(PanelSystemMsg, eng::Component)

void PanelSystemMsg::reflect(eng::Reflector& r) {
    r.field("textMsg", &PanelSystemMsg::textMsg);
}

void PanelSystemMsg::Awake() {
    Events::instance().AddListener(this, &PanelSystemMsg::OnSystemMsg);
    gameObject()->SetActive(false);
}

void PanelSystemMsg::OnDestroy() {
    Events::instance().RemoveListener(this, &PanelSystemMsg::OnSystemMsg);
    hideTimer_.Dispose();
}

void PanelSystemMsg::OnSystemMsg(EventSystemMsg& e) {
    if (textMsg) {
        textMsg->setText(e.msg);
    }
    gameObject()->SetActive(true);
    // Without this, the timer of a message shown two seconds ago would hide the new one after one
    // second.
    hideTimer_.Dispose();
    hideTimer_ = eng::Observables::Timer(TIME_SHOW, eng::TimeKind::Real)
                     .Subscribe([this](std::int64_t) { gameObject()->SetActive(false); })
                     .AddTo(this);
}
