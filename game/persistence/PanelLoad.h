#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class PanelMenuSlot;

// The load screen of the menu: one cell per slot.
class PanelLoad : public eng::Component {
    ENGINE_COMPONENT(PanelLoad)
public:
    static void reflect(eng::Reflector& r);

    std::vector<eng::Ref<PanelMenuSlot>> slots;

    void Show();
    // Also empties every cell, so that a later opening reads the slots afresh.
    void Hide();
};
