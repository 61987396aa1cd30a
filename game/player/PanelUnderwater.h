#pragma once

#include "engine/core/Component.h"

// The underwater view. Its tint and pulse effect arrive with the view; the pulses asked for are counted.
class PanelUnderwater : public eng::Component {
    ENGINE_COMPONENT(PanelUnderwater)
public:
    // The view in the loaded scenes; null when none.
    static PanelUnderwater* instance();

    void Show() {}
    void Hide() {}
    void SetUnderwaterEffect(bool) {}
    void DoPulseBack() { ++pulses; }
    int pulses = 0;
};
