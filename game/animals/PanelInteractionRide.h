#pragma once

#include "engine/core/Component.h"

// The interaction panel while riding. Its targeting arrives with the pets; the taps it is given are counted.
class PanelInteractionRide : public eng::Component {
    ENGINE_COMPONENT(PanelInteractionRide)
public:
    // The panel is shown.
    bool isShow = false;
    void OnPointerDown(eng::PointerEventData&) override { ++taps; }
    int taps = 0;
};
