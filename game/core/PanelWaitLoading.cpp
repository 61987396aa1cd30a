/*
 * Shows and hides its own object on the loading events, with a timer as the last way out.
 */
#include "game/core/PanelWaitLoading.h"

#include "engine/fx/Observables.h"
#include "game/core/Events.h"
#include "game/core/WorldEvents.h"

ENGINE_REGISTER_COMPONENT(PanelWaitLoading, eng::Component)

void PanelWaitLoading::reflect(eng::Reflector& r) {
    r.method("Init", &PanelWaitLoading::Init);
}

// Subscribes here because an inactive panel has not been awoken and would miss the first start
// event.
void PanelWaitLoading::Init() {
    Events::instance().AddListener(this, &PanelWaitLoading::OnStartLoading);
    Events::instance().AddListener(this, &PanelWaitLoading::OnEndLoading);
}

// Here and not in OnDestroy: a panel that was never shown is never awoken, and gets no OnDestroy when
// its scene goes.
PanelWaitLoading::~PanelWaitLoading() {
    Events::instance().RemoveListener(this, &PanelWaitLoading::OnStartLoading);
    Events::instance().RemoveListener(this, &PanelWaitLoading::OnEndLoading);
}

void PanelWaitLoading::OnDestroy() {
    fallback_.Dispose();
}

void PanelWaitLoading::OnStartLoading(EventStartLoading&) {
    gameObject()->SetActive(true);
    // A second start drops the running countdown and gets the full ten seconds.
    fallback_.Dispose();
    fallback_ = eng::Observables::Timer(kFallbackSeconds, eng::TimeKind::Real)
                    .Subscribe([this](std::int64_t) { hide(); })
                    .AddTo(this);
}

void PanelWaitLoading::OnEndLoading(EventEndLoading&) {
    hide();
}

// Regaining focus does not bring the overlay back.
void PanelWaitLoading::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) {
        hide();
    }
}

// Stops the timer too, so a leftover countdown cannot cut short an overlay shown later.
void PanelWaitLoading::hide() {
    fallback_.Dispose();
    gameObject()->SetActive(false);
}
