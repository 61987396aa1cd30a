#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Text;
}
class EventBigSystemMsg;

// The modal message: it stays until the player closes it; a later message replaces the text.
class PanelBigSystemMsg : public eng::Component {
    ENGINE_COMPONENT(PanelBigSystemMsg)
public:
    static void reflect(eng::Reflector& r);

    eng::Ref<eng::Text> textMsg;

    // Called by the root of the scene that holds it when that root is created.
    void Init();
    // Bound to the message's close control.
    void Hide();
    void OnDestroy() override;

private:
    void OnBigSystemMsg(EventBigSystemMsg& e);
};
