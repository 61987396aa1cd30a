#pragma once

#include "engine/core/Component.h"
#include "engine/fx/Disposable.h"

class EventStartLoading;
class EventEndLoading;

// The wait overlay over a share or a store purchase. It hides when that flow ends, when the
// application loses focus to the share sheet or the store dialog, or at the latest after
// kFallbackSeconds of real time, so that a flow which never reports back cannot block the game.
class PanelWaitLoading : public eng::Component {
    ENGINE_COMPONENT(PanelWaitLoading)
public:
    static void reflect(eng::Reflector& r);
    static constexpr float kFallbackSeconds = 10.0f;

    PanelWaitLoading() = default;
    PanelWaitLoading(const PanelWaitLoading&) = delete;
    PanelWaitLoading& operator=(const PanelWaitLoading&) = delete;
    ~PanelWaitLoading() override;

    // Called by the root of the scene that holds it when that root is created.
    void Init();
    void OnApplicationFocus(bool hasFocus) override;
    void OnDestroy() override;

private:
    void OnStartLoading(EventStartLoading& e);
    void OnEndLoading(EventEndLoading& e);
    void hide();

    eng::Disposable fallback_;
};
