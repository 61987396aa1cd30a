#pragma once

#include "engine/core/Component.h"
#include "platform/text/DateTime.h"

// The on-foot interaction panel of the HUD. Its buttons, targeting and gift timer arrive with the
// HUD; for now it keeps what the player model tells it.
class PanelInteraction : public eng::Component {
    ENGINE_COMPONENT(PanelInteraction)
public:
    // The panel in the loaded scenes; null when none.
    static PanelInteraction* instance();

    // The daily gift's end time (network clock).
    plat::DateTime GiftEndTime;

    // The panel is shown.
    bool isShow = false;
    // A tap on the look surface, for the tap selection; counted.
    void OnPointerDown(eng::PointerEventData&) override { ++taps; }
    int taps = 0;

    void UpdateIndicator() { ++indicatorUpdates; }
    void OnGroundEnter() { onGround = true; }
    // The swim buttons instead of the ground buttons.
    void OnWaterEnter() { onGround = false; }
    // The first swim button (rising) inert at the surface, active under water.
    void OnWaterSwimming() { riseButton = false; }
    void UnderWaterSwimming() { riseButton = true; }
    void BuildButtonOn() { buildButton = true; }
    void BuildButtonOff() { buildButton = false; }
    void StartGiftTimer(plat::DateTime endTime) { GiftEndTime = endTime; }

    int indicatorUpdates = 0;
    bool onGround = false;
    bool riseButton = false;
    bool buildButton = false;
};
