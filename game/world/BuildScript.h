#pragma once

#include "engine/core/Component.h"

// The build-mode controller of the island HUD. Building arrives later; until then a return to the
// "move" build type is only counted.
class BuildScript : public eng::Component {
    ENGINE_COMPONENT(BuildScript)
public:
    static void reflect(eng::Reflector& r);

    // The controller in the loaded scenes; null when none.
    static BuildScript* instance();

    // Cancels a piece being placed or moved and deselects the selected pieces.
    void SetBuildTypeMove();

    int buildTypeMoveCalls = 0;
};
