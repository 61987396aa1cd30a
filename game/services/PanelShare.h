#pragma once

#include "engine/core/Component.h"

// The share window. The screenshot share arrives with the platform services; the requests are counted.
class PanelShare : public eng::Component {
    ENGINE_COMPONENT(PanelShare)
public:
    void StartShareScreenShot() { ++shares; }
    int shares = 0;
};
