#pragma once

#include "engine/core/Component.h"

// The on-screen controls of the HUD; the scene flow shows them once a game has started or loaded.
class PanelController : public eng::Component {
    ENGINE_COMPONENT(PanelController)
public:
    static void reflect(eng::Reflector& r);

    void Show();
    void Hide();
};
