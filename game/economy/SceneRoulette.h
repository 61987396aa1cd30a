#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class PanelRoulette;

// The root of "UI_Roulette": publishes itself and the egg roulette window.
class SceneRoulette : public eng::Component {
    ENGINE_COMPONENT(SceneRoulette)
public:
    static void reflect(eng::Reflector& r);

    // The root of the loaded scene; null when none.
    static inline SceneRoulette* instance = nullptr;

    eng::Ref<PanelRoulette> panelRoulette;

    void Awake() override;
    void OnDestroy() override;
};
