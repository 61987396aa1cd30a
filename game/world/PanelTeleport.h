#pragma once

#include "engine/core/Component.h"

// The teleport window. Its destinations arrive with the world; for now the openings asked for are counted.
class PanelTeleport : public eng::Component {
    ENGINE_COMPONENT(PanelTeleport)
public:
    void Show() { ++shows; }
    int shows = 0;
};
