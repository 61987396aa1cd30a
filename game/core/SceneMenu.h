#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class SceneContext;
}
class EventUILoaded;
class PanelMenu;

// The root of "UI_Menu": publishes itself, sets the menu window up and, once the menu's scenes are
// in, runs the scene's dependency-injection context. The window registers for that moment first, so
// it shows before the context runs.
class SceneMenu : public eng::Component {
    ENGINE_COMPONENT(SceneMenu)
public:
    static void reflect(eng::Reflector& r);

    // The root of the loaded menu; null when none.
    static inline SceneMenu* instance = nullptr;

    eng::Ref<PanelMenu> panelMenu;
    eng::Ref<eng::SceneContext> Context;

    void Awake() override;
    void OnDestroy() override;

private:
    void OnUILoaded(EventUILoaded& e);
};
