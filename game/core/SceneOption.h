#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class PanelOption;
class PanelSettings;

// The root of the in-game menu scene ("UI_Option"): publishes itself and sets its panels up once.
class SceneOption : public eng::Component {
    ENGINE_COMPONENT(SceneOption)
public:
    static void reflect(eng::Reflector& r);

    // The root of the loaded in-game menu; null when none.
    static inline SceneOption* instance = nullptr;

    eng::Ref<PanelOption> panelOption;
    eng::Ref<PanelSettings> panelSettings;
};
