#pragma once

#include "engine/core/Component.h"

// Saves the game when something worth keeping happens; sits beside the region's save manager.
class AutoSave : public eng::Component {
    ENGINE_COMPONENT(AutoSave)
public:
    static void reflect(eng::Reflector& r);

    // Arms autosave; called by the save manager at the end of every load and new game.
    void Load();
};
