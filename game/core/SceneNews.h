#pragma once

#include "engine/core/Component.h"

class EventUILoaded;

// The root of the news user-interface scene: publishes itself and, while enabled, hears when the
// user interface is in. The news window that it then prepares comes with the news feature; until then
// the root only holds its place, so that the scene loads everywhere the game asks for it.
class SceneNews : public eng::Component {
    ENGINE_COMPONENT(SceneNews)
public:
    static void reflect(eng::Reflector& r);

    // The root of the loaded news scene; null when none.
    static inline SceneNews* instance = nullptr;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnUILoaded(EventUILoaded& e);
};
