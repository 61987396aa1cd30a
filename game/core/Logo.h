#pragma once

#include "engine/core/Component.h"

// The first scene's component: makes the application object, prepares the consent screen, and after
// the logo has shown lets the consent screen decide before the ads start and the loading scene comes.
class Logo : public eng::Component {
    ENGINE_COMPONENT(Logo)
public:
    static void reflect(eng::Reflector& r);

    // Seconds of game time the logo shows before the consent step.
    static constexpr float SHOW_DELAY = 3.0f;

    void Start() override;
    // The consent step; the loading scene follows once the consent screen is done.
    void LoadScene();
};
