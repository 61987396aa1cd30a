#pragma once

#include "engine/core/Component.h"

class EventVideoNotLoad;

// A panel telling the player that no video is ready. Shows itself on EventVideoNotLoad once Init has
// subscribed it; callers today tell the player through WorldEvents::VideoNotLoad instead.
class PanelRewardNotLoad : public eng::Component {
    ENGINE_COMPONENT(PanelRewardNotLoad)
public:
    static void reflect(eng::Reflector& r);

    void Init();
    void Show();
    void Hide();
    void OnDestroy() override;

private:
    void OnVideoNotLoad(EventVideoNotLoad& e);
};
