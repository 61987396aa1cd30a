#include "game/player/PanelOnPointerEvent.h"

#include "engine/ui/EventSystem.h"
#include "game/animals/PanelInteractionRide.h"
#include "game/core/Events.h"
#include "game/core/MyGameManager.h"
#include "game/core/SceneController.h"
#include "game/core/WorldEvents.h"
#include "game/player/PanelInteraction.h"

ENGINE_REGISTER_COMPONENT(PanelOnPointerEvent, eng::Component)

void PanelOnPointerEvent::reflect(eng::Reflector& r) {
    r.field("toucheInputDeltaMy", &PanelOnPointerEvent::toucheInputDeltaMy);
}

void PanelOnPointerEvent::Start() {
    toucheInputDeltaMy.Init(static_cast<float>(MyGameManager::cameraSesitivity()));
    Events::instance().AddListener(this, &PanelOnPointerEvent::OnCameraSesitivity);
    listening_ = true;
}

void PanelOnPointerEvent::OnDestroy() {
    if (listening_) {
        Events::instance().RemoveListener(this, &PanelOnPointerEvent::OnCameraSesitivity);
    }
}

void PanelOnPointerEvent::OnCameraSesitivity(EventCameraSesitivity& e) {
    toucheInputDeltaMy.Init(static_cast<float>(e.sesitivity));
}

void PanelOnPointerEvent::OnPointerDown(eng::PointerEventData& event) {
    onPointerDown = true;
    SceneController* hud = SceneController::instance;
    if (PanelInteraction* panel = hud ? hud->panelInteraction.get() : nullptr; panel && panel->isShow) {
        panel->OnPointerDown(event);
    }
    if (PanelInteractionRide* ride = hud ? hud->panelInteractionRide.get() : nullptr; ride && ride->isShow) {
        ride->OnPointerDown(event);
    }
    toucheInputDeltaMy.TouchStart();
}

void PanelOnPointerEvent::OnPointerUp(eng::PointerEventData&) {
    onPointerDown = false;
    toucheInputDeltaMy.TouchEnd();
}
