#pragma once

#include "engine/core/Component.h"

// The teleport window: for a rewarded video the player is moved to the shelter (the region's spawn
// point while no shelter stands). Opened from the controls' teleport button.
class PanelTeleport : public eng::Component {
    ENGINE_COMPONENT(PanelTeleport)
public:
    static void reflect(eng::Reflector& r);

    void Show();
    void Hide();
    // The confirm button: the move happens only when the video was watched to the end.
    void TeleportButtonClicl();
};
