#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class EventUILoaded;
class PanelNews;

// The root of the news user-interface scene: publishes itself and, while enabled, prepares the news
// window once the user interface is in.
class SceneNews : public eng::Component {
    ENGINE_COMPONENT(SceneNews)
public:
    static void reflect(eng::Reflector& r);

    // The root of the loaded news scene; null when none.
    static inline SceneNews* instance = nullptr;

    eng::Ref<PanelNews> NewsPanel;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnUILoaded(EventUILoaded& e);
};
