#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/fx/Disposable.h"

namespace eng {
class Text;
}
class EventSystemMsg;

// The toast: a short message that shows for TIME_SHOW seconds of real time, so that it also goes away
// while the game is paused. A newer message replaces the text and starts the wait again.
class PanelSystemMsg : public eng::Component {
    ENGINE_COMPONENT(PanelSystemMsg)
public:
    static void reflect(eng::Reflector& r);
    static constexpr float TIME_SHOW = 3.0f;

    eng::Ref<eng::Text> textMsg;

    void Awake() override;
    void OnDestroy() override;

private:
    void OnSystemMsg(EventSystemMsg& e);

    eng::Disposable hideTimer_;
};
